// At home on light and dark desktops, at any scale: every text the program
// colours itself reads at 4.5:1 on its background in a light and a dark
// palette, the pictures are clear around their drawing and drawn for the
// screen's scale, the folder picture is the desktop's icon theme's, and the
// fixed dialogs have no minimise or maximise button.

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <thread>

#include "app/mainwindow/imagelist.h"
#include "app/mainwindow/sessionslist.h"
#include "app/mainwindow/sharediconstyle.h"
#include "base/colours.h"
#include "dialogs/frmAbout.h"
#include "testsupport.h"

using namespace stampel;

namespace {

// A dark desktop as qt6ct's "darker" scheme makes it, with the plain blue link
// that such schemes often leave.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x22, 0x20, 0x20), base(0x2b, 0x29, 0x29), text(0xe6, 0xe6, 0xe6);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Light, QColor(0x40, 0x3c, 0x3c));
        p.setColor(group, QPalette::Mid, QColor(0x18, 0x16, 0x16));
        p.setColor(group, QPalette::Link, QColor(0x00, 0x00, 0xff));
        p.setColor(group, QPalette::Highlight, QColor(0x30, 0x60, 0xa0));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return p;
}

// The colour of the first coloured span of a rich text.
QColor spanColour(const QString& html)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("color:(#[0-9a-fA-F]{6})")).match(html);
    return m.hasMatch() ? QColor(m.captured(1)) : QColor();
}

// The highest contrast of any opaque pixel of a picture on `background`.
double bestContrast(const QImage& picture, const QColor& background)
{
    double best = 1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.alpha() == 255)
                best = std::max(best, contrastRatio(c, background));
        }
    }
    return best;
}

// The two ways a picture reaches the main thread: read there when it is
// asked for, or read ahead on another thread (the start-up thread's).
void addReadAheadRows()
{
    QTest::addColumn<bool>("readAhead");
    QTest::newRow("read when asked") << false;
    QTest::newRow("read ahead on another thread") << true;
}

}  // namespace

class DesktopLookTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;
    QPalette original;

    static void readable(const char* what, const QColor& text, const QColor& background)
    {
        const double ratio = contrastRatio(text, background);
        QVERIFY2(ratio >= kTextContrast,
                 qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                .arg(QLatin1String(what), text.name(), background.name())
                                .arg(ratio, 0, 'f', 2)));
    }

private slots:
    void initTestCase() { original = QApplication::palette(); }
    void init()
    {
        frmMain::placementStore().clear();
        env = new test::Surroundings;
    }
    void cleanup()
    {
        if (main) {
            test::closeAllSessions(*main);
            delete main;
            main = nullptr;
        }
        delete env;
        QApplication::setPalette(original);
        frmMain::placementStore().clear();
    }

    void contrastRatio_isWcags()
    {
        QCOMPARE(contrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(contrastRatio(Qt::white, Qt::white), 1.0);
        QCOMPARE(qRound(contrastRatio(QColor(0x00, 0x00, 0xff), QColor(0x22, 0x20, 0x20)) * 100), 189);
        QCOMPARE(qRound(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white) * 100), 448);
    }

    void everyColouredText_readsOnItsBackground_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light (the style's own)") << QApplication::style()->standardPalette();
        QTest::newRow("dark") << darkPalette();
    }
    void everyColouredText_readsOnItsBackground()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        main = new frmMain;
        QTemporaryDir dir;

        // The next-run line's warning and the sessions list's warning cell:
        // an active session whose input file is missing.
        frmDocument* doc = main->NewSessionWindow();
        doc->Text1->setText(dir.filePath(QStringLiteral("gone.log")));
        test::choose(doc->cboHour, 9);
        doc->cboMin->setEditText(QStringLiteral("05"));
        doc->cmdActivate_Click();
        const QColor warning = spanColour(doc->lblNext->text());
        QVERIFY2(warning.isValid(), qPrintable(doc->lblNext->text()));
        readable("next-run warning", warning, doc->lblNext->palette().color(doc->lblNext->backgroundRole()));
        readable("next-run line", doc->lblNext->palette().color(QPalette::WindowText),
                 doc->lblNext->palette().color(doc->lblNext->backgroundRole()));
        const SessionsList* list = main->sessionsList();
        QTRY_VERIFY(list->rowOf(doc) >= 0);
        QTRY_VERIFY(!list->text(list->rowOf(doc), SessionsList::NextRename).isEmpty());
        readable("sessions list warning", list->foreground(list->rowOf(doc), SessionsList::NextRename),
                 list->palette().color(QPalette::Base));

        // The history icons on the history pane: clear around their drawing,
        // and some of it reads on the pane.
        const QColor pane = main->rtbHistory->palette().color(QPalette::Base);
        for (int index = 6; index <= 9; ++index) {
            const QImage picture = main->imlToolbarIcons->picture(index).toImage();
            QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
            QCOMPARE(picture.pixelColor(picture.width() - 1, picture.height() - 1).alpha(), 0);
            QVERIFY2(bestContrast(picture, pane) >= kTextContrast, qPrintable(QString::number(index)));
        }

        // The About box: its texts in the palette's text colour, its link
        // readable; never black on a dark window nor pure blue.
        frmAbout about;
        const QColor window = about.palette().color(QPalette::Window);
        for (const char* name : {"lblTitle", "lblVersion", "lblDescription", "lblDisclaimer", "Label1"}) {
            auto* label = about.findChild<QLabel*>(QLatin1String(name));
            QVERIFY(label);
            readable(name, label->palette().color(QPalette::WindowText), window);
        }
    }

    void linkColour_isThePalettesWhereItReads()
    {
        QPalette light = QApplication::style()->standardPalette();
        QCOMPARE(linkColour(light), light.color(QPalette::Link));
        const QColor dark = linkColour(darkPalette());
        QCOMPARE(dark.hslHue(), QColor(Qt::blue).hslHue());  // still a blue
        QVERIFY(contrastRatio(dark, darkPalette().color(QPalette::Window)) >= kTextContrast);
    }

    void pictures_areDrawnForTheScale_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }
    void pictures_areDrawnForTheScale()
    {
        QFETCH(qreal, scale);
        const ImageList plain(nullptr, 1.0);
        const ImageList scaled(nullptr, scale);
        const int side = qRound(16 * scale);
        for (int index = 1; index <= ImageList::Count; ++index) {
            const QPixmap& p = scaled.picture(index);
            QCOMPARE(p.deviceIndependentSize(), QSizeF(16, 16));
            QCOMPARE(p.size(), QSize(side, side));
            QCOMPARE(p.devicePixelRatio(), scale);
            if (scale > 1) {
                // Drawn afresh, not the plain picture made larger (and softer).
                const QImage larger = plain.picture(index).toImage().scaled(side, side, Qt::IgnoreAspectRatio,
                                                                            Qt::SmoothTransformation);
                QVERIFY(p.toImage().convertToFormat(QImage::Format_ARGB32) !=
                        larger.convertToFormat(QImage::Format_ARGB32));
            }
        }
    }

    void programIcon_hasEverySizeItIsDrawnIn()
    {
        const QIcon icon = applicationIcon();
        QCOMPARE(icon.availableSizes(),
                 QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
        for (const QSize& size : icon.availableSizes()) {
            const QImage image = icon.pixmap(size).toImage();
            QCOMPARE(image.size(), size);
            // Not a blank square: the corner is clear, the middle is drawn.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QVERIFY(qAlpha(image.pixel(size.width() / 2, size.height() / 2)) > 0);
        }
    }

    // The icon reads its pictures when first asked for, or takes those read
    // ahead on the start-up thread; whatever is asked, in whatever order, it
    // answers as an icon holding all six from the start.
    void programIcon_answersAsAnIconHoldingEveryPicture_data() { addReadAheadRows(); }

    void programIcon_answersAsAnIconHoldingEveryPicture()
    {
        QFETCH(bool, readAhead);
        if (readAhead) {
            std::thread ahead([] { readApplicationIconAhead(); });
            ahead.join();
        }
        QIcon all;
        for (int side : {16, 24, 32, 48, 64, 128}) {
            QImageReader reader(QStringLiteral(":/icons/%1.png").arg(side), "png");
            all.addPixmap(QPixmap::fromImage(reader.read()));
        }
        const QIcon lazy = newApplicationIcon();
        const auto same = [](const QPixmap& a, const QPixmap& b) {
            return a.size() == b.size() && a.devicePixelRatio() == b.devicePixelRatio() &&
                a.toImage().convertToFormat(QImage::Format_ARGB32) ==
                b.toImage().convertToFormat(QImage::Format_ARGB32);
        };
        // Large before small, between the sizes, beyond the largest, odd shapes.
        const QList<QSize> asked{{200, 200}, {20, 20}, {16, 16}, {12, 12}, {40, 30},
                                 {128, 128}, {64, 64}, {1, 1},   {33, 33}};
        for (const qreal scale : {1.0, 1.25, 2.0}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                for (const QSize& size : asked) {
                    const QString what = QStringLiteral("%1x%2 at %3, mode %4")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(scale)
                                             .arg(int(mode));
                    QVERIFY2(same(lazy.pixmap(size, scale, mode), all.pixmap(size, scale, mode)),
                             qPrintable(what));
                    QVERIFY2(lazy.actualSize(size, mode) == all.actualSize(size, mode), qPrintable(what));
                }
            }
        }
        QCOMPARE(lazy.availableSizes(), all.availableSizes());
        QCOMPARE(lazy.availableSizes(QIcon::Disabled), all.availableSizes(QIcon::Disabled));
        // Painted, as a title bar or a menu draws it.
        for (const QRect& rect : {QRect(2, 3, 16, 16), QRect(0, 0, 50, 50)}) {
            QImage a(64, 64, QImage::Format_ARGB32_Premultiplied);
            QImage b = a;
            a.fill(Qt::transparent);
            b.fill(Qt::transparent);
            QPainter pa(&a);
            QPainter pb(&b);
            lazy.paint(&pa, rect);
            all.paint(&pb, rect);
            pa.end();
            pb.end();
            QCOMPARE(a, b);
        }
    }

    // Where the desktop names an icon theme, the session window's folder
    // button has its picture from there. The start-up thread may read the
    // theme first: the style then holds back its first picture until the
    // thread is done, and the picture is the theme's either way.
    void folderPicture_isTheThemes_data() { addReadAheadRows(); }

    void folderPicture_isTheThemes()
    {
        QFETCH(bool, readAhead);
        QTemporaryDir themes;
        QVERIFY(themes.isValid());
        // A theme of one picture, in a folder of its own.
        const QString places = themes.filePath(QStringLiteral("plain/16x16/places"));
        QVERIFY(QDir().mkpath(places));
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(places + QStringLiteral("/folder-open.png")));
        QFile index(themes.filePath(QStringLiteral("plain/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write(
            "[Icon Theme]\nName=Plain\nDirectories=16x16/places\n\n"
            "[16x16/places]\nSize=16\nType=Fixed\n");
        index.close();
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString themeName = QIcon::themeName();
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeSearchPaths(searchPaths);
            QIcon::setThemeName(themeName);
        });
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("plain"));

        SharedIconStyle style(QStringLiteral("Fusion"));
        QVERIFY(style.looksUpThemeForStandardPicturesOnly());
        std::thread ahead;
        const auto joined = qScopeGuard([&ahead] {
            if (ahead.joinable())
                ahead.join();
        });
        int waits = 0;
        if (readAhead) {
            ahead = std::thread([] { SharedIconStyle::readIconThemeAhead(); });
            style.waitBeforeFirstPicture([&] {
                ahead.join();
                ++waits;
            });
        }
        const QIcon folder = style.standardIcon(QStyle::SP_DirOpenIcon);
        QCOMPARE(waits, readAhead ? 1 : 0);
        QCOMPARE(folder.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
        style.standardIcon(QStyle::SP_DirOpenIcon);
        QCOMPARE(waits, readAhead ? 1 : 0);
    }

    void fixedDialogs_haveACloseButtonOnly()
    {
        const auto check = [](QWidget* box) {
            const Qt::WindowFlags f = box->windowFlags();
            QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
            QVERIFY(f.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
        };
        frmAbout about;
        check(&about);
        QCOMPARE(about.minimumSize(), about.maximumSize());

        MessageBoxes::startScript({MessageBoxes::ShowRealBox});
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            check(box);
            box->done(QMessageBox::Ok);
        });
        MessageBoxes::show(nullptr, QStringLiteral("A question"));
        QVERIFY(seen);
    }
};

QTEST_MAIN(DesktopLookTest)
#include "test_desktop_look.moc"
