// The About box: what it shows, how it closes, the tray's way of showing it,
// the link, and the System Info launcher.

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "base/registry.h"
#include "base/seams.h"
#include "base/twips.h"
#include "dialogs/frmAbout.h"
#include "dialogs/messagebox.h"
#include "dialogs/sysinfo.h"

using namespace stampel;

namespace {

// Returns a named label's text, or a "<missing name>" marker so that a label that is not there
// fails the comparison with its name instead of crashing on a null pointer.
QString text(QWidget* box, const char* label)
{
    auto* l = box->findChild<QLabel*>(QString::fromLatin1(label));
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(label));
}

// Makes an executable file `name` in `folder`.
void makeProgram(const QString& folder, const QString& name, bool executable = true)
{
    QFile f(QDir(folder).filePath(name));
    // On failure QVERIFY returns only from this helper; the test is marked failed but goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // Leaving out the execute bits makes a file that findFirstProgram must pass over.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// Closes every About box left open after `ms` milliseconds, so that a box that fails
// to close ends the test with a failure instead of hanging it.
class Watchdog {
public:
    // showAbout returns only once its box closes, so a box that ignores its key would block the
    // test; on timeout this rejects every frmAbout on screen and records that it had to.
    explicit Watchdog(int ms = 5000)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            fired_ = true;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<frmAbout*>(w))
                    box->reject();
        });
        timer_.start(ms);
    }
    bool fired() const { return fired_; }

private:
    QTimer timer_;
    bool fired_ = false;
};

}  // namespace

// init and cleanup run around every test function, so each one starts with scripted message boxes,
// the real PATH and no seam left set by an earlier test.
class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Saved because the System Info tests point PATH at a temporary folder.
        savedPath_ = qgetenv("PATH");
        // From here on, the message boxes shown can be read back through MessageBoxes::shown().
        MessageBoxes::startScript();
    }

    void cleanup()
    {
        setAppClock(nullptr);
        MessageBoxes::stopScript();
        sysinfo::setProgramStarter({});
        frmAbout::setUrlOpener({});
        qputenv("PATH", savedPath_);
        // Override cursors stack, so restoring is repeated until none is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        // A window still visible after a test means something failed to close, and fails this
        // test.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left open"));
    }

    void load_showsVersionAndTheClocksYear()
    {
        FixedClock clock({2031, 3, 15, 9, 30, 0});
        setAppClock(&clock);
        frmAbout box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About Stampel"));
        QCOMPARE(text(&box, "lblTitle"), QStringLiteral("Stampel"));
        QCOMPARE(text(&box, "lblVersion"), QStringLiteral("Version " STAMPEL_EXPECTED_VERSION));
        QCOMPARE(text(&box, "Label1"), QStringLiteral(STAMPEL_EXPECTED_MAKER_URL));
        QVERIFY(text(&box, "lblDescription").startsWith("This program will automatically rename"));
        const QString disclaimer = text(&box, "lblDisclaimer");
        QVERIFY2(disclaimer.contains(QStringLiteral("Copyright \u00A9 2031 " STAMPEL_EXPECTED_MAKER_NAME)),
                 qPrintable(disclaimer));
        QVERIFY(disclaimer.contains(QStringLiteral("Warning")));
        QCOMPARE(box.size(), QSize(5865 / kTwipsPerPixel, 3960 / kTwipsPerPixel));
        QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        // Each box is loaded afresh: a box opened a year later shows that year.
        clock.set({2032, 1, 1, 0, 0, 0});
        // Made after the clock moved on, this box must show the new year, so the year is read when
        // a box is made and not kept from an earlier box.
        frmAbout later;
        QVERIFY(text(&later, "lblDisclaimer").contains(QStringLiteral("2032")));
    }

    void keys_closeTheBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void keys_closeTheBox()
    {
        QFETCH(int, key);
        QWidget owner;
        owner.show();
        bool sawBox = false;
        // A zero-delay timer fires only once showAbout is spinning its own event loop, so the box
        // exists by then.
        QTimer::singleShot(0, [&] {
            frmAbout* box = frmAbout::current();
            sawBox = box != nullptr;
            if (!box)
                return;
            // The key goes where the user's key would: to the focused control.
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(target, Qt::Key(key));
        });
        Watchdog dog;
        frmAbout::showAbout(&owner);
        QVERIFY(sawBox);
        // Had the watchdog fired, it and not the key would have closed the box.
        QVERIFY2(!dog.fired(), "the key left the box open");
        QVERIFY(frmAbout::current() == nullptr);
    }

    // Help About opens a box owned by the main window; while it is open, the tray's way must close
    // it and show a new box with no parent.
    void helpAbout_isOwnedByTheMainWindow_trayShowsAFreshBoxWithoutOwner()
    {
        QWidget owner;
        owner.show();
        QWidget* firstOwner = nullptr;
        // The starting values are the opposite of what the checks want, so a step that never ran
        // fails its comparison.
        QWidget* secondOwner = &owner;
        bool firstClosedBeforeSecond = false;
        bool secondShown = false;
        QTimer::singleShot(0, [&] {
            // A QPointer turns null if the first box is deleted, so the later check also works
            // when closing destroys it.
            QPointer<frmAbout> first = frmAbout::current();
            if (!first)
                return;
            firstOwner = first->parentWidget();
            // Queued before showFromTray, this timer fires inside the event loop of the tray's box
            // and then rejects that box.
            QTimer::singleShot(0, [&, first] {
                frmAbout* second = frmAbout::current();
                if (!second)
                    return;
                // A different object shows that the tray made a new box instead of reusing the
                // first.
                secondShown = second != first.data();
                secondOwner = second->parentWidget();
                firstClosedBeforeSecond = first.isNull() || !first->isVisible();
                second->reject();
            });
            frmAbout::showFromTray();
        });
        Watchdog dog;
        frmAbout::showAbout(&owner);
        QVERIFY(!dog.fired());
        QCOMPARE(firstOwner, &owner);
        QVERIFY(secondShown);
        QCOMPARE(secondOwner, nullptr);
        QVERIFY(firstClosedBeforeSecond);
    }

    void link_opensTheMakersAddressUnderTheHourglass()
    {
        QList<QUrl> opened;
        bool waitCursorDuringOpen = false;
        // The opener seam records each address and notes whether the wait cursor is on while the
        // address is opened.
        frmAbout::setUrlOpener([&](const QUrl& url) {
            opened << url;
            waitCursorDuringOpen =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        frmAbout box;
        box.show();
        auto* link = box.findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(link);
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral(STAMPEL_EXPECTED_MAKER_URL))});
        QVERIFY(waitCursorDuringOpen);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        box.close();
    }

    void sysInfo_startsTheFirstProgramFound_orSaysThereIsNone_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("startWorks");
        QTest::addColumn<QString>("expectStarted");
        QTest::addColumn<bool>("expectMessage");
        // No programs mean the message; when several are present, the program's own order of names
        // picks hardinfo over the two listed before it here; a found program whose start fails
        // also gets the message.
        QTest::newRow("none on the PATH") << QStringList{} << true << QString() << true;
        QTest::newRow("first of the list wins")
            << QStringList{"xfce4-taskmanager", "gnome-system-monitor", "hardinfo"} << true
            << QStringLiteral("hardinfo") << false;
        QTest::newRow("found but will not start")
            << QStringList{"lxtask"} << false << QStringLiteral("lxtask") << true;
    }

    void sysInfo_startsTheFirstProgramFound_orSaysThereIsNone()
    {
        QFETCH(QStringList, installed);
        QFETCH(bool, startWorks);
        QFETCH(QString, expectStarted);
        QFETCH(bool, expectMessage);
        // Only rows that need installed programs are skipped under a registry; the empty row still
        // runs.
        if (systemHasRegistry() && !installed.isEmpty())
            QSKIP(
                "Windows names its System Information tool in the registry (registryLookup), "
                "not on the PATH");

        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        for (const QString& name : installed)
            makeProgram(bin.path(), name);
        // PATH holds only the temporary folder, so only the programs made here can be found.
        qputenv("PATH", bin.path().toLocal8Bit());
        QStringList started;
        // The starter seam records each program asked for and answers with startWorks instead of
        // starting anything.
        sysinfo::setProgramStarter([&](const QString& program) {
            started << program;
            return startWorks;
        });

        frmAbout box;
        box.show();
        auto* button = box.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("&System Info..."));
        QTest::mouseClick(button, Qt::LeftButton);

        // The program is started by its full path inside the temporary folder, or not at all.
        QCOMPARE(
            started,
            expectStarted.isEmpty() ? QStringList{} : QStringList{QDir(bin.path()).filePath(expectStarted)});
        const auto& shown = MessageBoxes::shown();
        // Exactly one box, with this text and title, no icon and only an OK button.
        if (expectMessage) {
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(shown[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
            QCOMPARE(shown[0].title, QStringLiteral("Stampel"));
            QCOMPARE(shown[0].icon, QMessageBox::NoIcon);
            QCOMPARE(shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        } else {
            QVERIFY(shown.empty());
        }
        QVERIFY(box.isVisible());  // System Info leaves the box open
        box.close();
    }

    // findFirstProgram takes the list of names and a PATH-style string and returns the full path
    // of the first executable match, or an empty string.
    void findFirstProgram_followsTheListOrder_andOnlyAbsoluteFolders()
    {
        if (systemHasRegistry())
            QSKIP("Windows names its System Information tool in the registry: the PATH is not searched");
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString a = root.filePath("a");
        const QString b = root.filePath("b");
        QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
        makeProgram(a, "second");
        makeProgram(b, "first");
        makeProgram(a, "notExecutable", false);
        // A folder can carry execute bits, yet it must not count as a program.
        QVERIFY(QDir(a).mkdir("folderProgram"));
        const QChar sep = QDir::listSeparator();

        // The list decides, not the order of the folders.
        QCOMPARE(sysinfo::findFirstProgram({"first", "second"}, a + sep + b), QDir(b).filePath("first"));
        QCOMPARE(sysinfo::findFirstProgram({"missing", "second"}, b + sep + a), QDir(a).filePath("second"));
        // A file that cannot run and a folder are no programs.
        QCOMPARE(sysinfo::findFirstProgram({"notExecutable", "folderProgram"}, a), QString());
        // An empty PATH finds nothing, even a program the real PATH holds.
        QCOMPARE(sysinfo::findFirstProgram({"sh"}, QString()), QString());
        // Relative folders are not searched.
        const QString relative = QDir::current().relativeFilePath(a);
        QVERIFY(QDir::isRelativePath(relative));
        QCOMPARE(sysinfo::findFirstProgram({"second"}, relative), QString());
    }

    void registryLookup_data()
    {
        QTest::addColumn<QString>("pathValue");  // "-" for a missing value
        QTest::addColumn<QString>("folderValue");  // "-" for a missing value
        QTest::addColumn<bool>("msinfoExists");
        QTest::addColumn<bool>("startWorks");
        QTest::addColumn<QString>("expectStarted");
        QTest::addColumn<bool>("expectFolderRead");
        QTest::addColumn<bool>("expectResult");

        // exe is what the exists fake accepts for the folder value of the rows below: that folder
        // joined with "\\MSINFO32.EXE".
        const QString exe = QStringLiteral("C:\\Tools\\MSINFO\\MSINFO32.EXE");
        QTest::newRow("PATH value starts") << "C:\\msinfo32.exe"
                                           << "-" << false << true << "C:\\msinfo32.exe" << false << true;
        // A PATH value that will not start ends the lookup: the folder value is never read.
        QTest::newRow("PATH value that will not start does not try the folder")
            << "C:\\gone.exe"
            << "C:\\Tools\\MSINFO" << true << false << "C:\\gone.exe" << false << false;
        // With an empty PATH value the lookup fails and the folder value is not read.
        QTest::newRow("PATH value of another type: empty, fails")
            << ""
            << "C:\\Tools\\MSINFO" << true << false << "" << false << false;
        QTest::newRow("folder value with the tool")
            << "-"
            << "C:\\Tools\\MSINFO" << true << true << exe << true << true;
        QTest::newRow("folder value without the tool")
            << "-"
            << "C:\\Tools\\MSINFO" << false << true << "" << true << false;
        // With neither value, the folder value is read and nothing is started.
        QTest::newRow("neither value") << "-"
                                       << "-" << false << true << "" << true << false;
    }

    void registryLookup()
    {
        QFETCH(QString, pathValue);
        QFETCH(QString, folderValue);
        QFETCH(bool, msinfoExists);
        QFETCH(bool, startWorks);
        QFETCH(QString, expectStarted);
        QFETCH(bool, expectFolderRead);
        QFETCH(bool, expectResult);

        bool folderRead = false;
        // The registry fake answers only the two key and value pairs below and notes when the
        // folder value is asked for.
        auto read = [&](const QString& key, const QString& value) -> std::optional<QString> {
            if (key == "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO" && value == "PATH")
                return pathValue == "-" ? std::nullopt : std::optional(pathValue);
            if (key == "SOFTWARE\\Microsoft\\Shared Tools Location" && value == "MSINFO") {
                folderRead = true;
                return folderValue == "-" ? std::nullopt : std::optional(folderValue);
            }
            return std::nullopt;
        };
        auto exists = [&](const QString& path) {
            return msinfoExists && path == folderValue + "\\MSINFO32.EXE";
        };
        QStringList started;
        auto start = [&](const QString& program) {
            started << program;
            // An empty program never starts, whatever startWorks says.
            return startWorks && !program.isEmpty();
        };

        QCOMPARE(sysinfo::startFromRegistry(read, exists, start), expectResult);
        // value(0) gives an empty string when nothing was started, so an empty expectStarted
        // covers both no start and a start of an empty path.
        QCOMPARE(started.value(0), expectStarted);
        QCOMPARE(folderRead, expectFolderRead);
    }

private:
    QByteArray savedPath_;
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
