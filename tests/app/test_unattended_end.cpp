// The program told to end (a signal, the end of the desktop session) while
// one of its modal dialogs is open: the real dialog is shown, the end comes
// from inside its loop, and the program must close that dialog as cancelled,
// stop the work that opened it, and only then run its closing steps.

#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

#include "base/ending.h"
#include "dialogs/frmAbout.h"
#include "testsupport.h"

using namespace stampel;

namespace {

// A complete session, active when stored with AutoActivate=1.
QByteArray sessionSection(int n, const char* input, const char* min, int autoActivate)
{
    QByteArray s = "[Session" + QByteArray::number(n) + "]\r\nInputFile=" + input + "\r\nHour=6\r\n";
    if (min)
        s += QByteArray("Min=") + min + "\r\n";
    return s + "AutoActivate=" + QByteArray::number(autoActivate) + "\r\n";
}

}  // namespace

class UnattendedEndTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;
    QTimer* watch = nullptr;

    static QSettings store() { return frmMain::placementStore(); }
    QString defaultFile() const { return env->home.filePath(QStringLiteral("default.stj")); }

    // Once `isOpen` says the dialog is up, the program is told to end, from
    // inside that dialog's loop.
    void endWhen(std::function<bool(QWidget*)> isOpen)
    {
        watch = new QTimer(this);
        watch->setInterval(10);
        connect(watch, &QTimer::timeout, this, [this, isOpen] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && isOpen(modal)) {
                watch->stop();
                main->closeUnattended();
            }
        });
        watch->start();
    }

    frmDocument* session(const QString& input)
    {
        frmDocument* d = main->NewSessionWindow();
        d->Text1->setText(input);
        test::choose(d->cboHour, 6);
        d->cboMin->setEditText(QStringLiteral("30"));
        return d;
    }

    // The closing steps have run: the default file and the placement are
    // written, and no session window is left.
    void expectClosingSteps()
    {
        QTRY_VERIFY(main->sessionWindows().isEmpty());
        QVERIFY(store().contains(QStringLiteral("Settings/MainLeft")));
        QVERIFY(QFile::exists(defaultFile()));
        QVERIFY(!QApplication::activeModalWidget());
    }

private slots:
    void init()
    {
        store().clear();
        resetEndRequest();
        env = new test::Surroundings;
        main = new frmMain;
    }
    void cleanup()
    {
        delete watch;
        watch = nullptr;
        test::closeAllSessions(*main);
        delete main;
        delete env;
        store().clear();
        resetEndRequest();
    }

    // The first session lacks its minute, so its activation at start-up shows
    // "You forgot to set the time!"; the end comes while it is open.
    void startupActivationBox_unreachedSessionsStayActive()
    {
        test::writeFile(defaultFile(),
                        "[Stampel]\r\nNumSessions=3\r\n" + sessionSection(1, "/d/a.txt", nullptr, 1) +
                            sessionSection(2, "/d/b.txt", "05", 1) + sessionSection(3, "/d/c.txt", "10", 1));
        MessageBoxes::startScript({MessageBoxes::ShowRealBox, MessageBoxes::ShowRealBox});
        endWhen([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; });

        main->Form_Load(QString());

        QCOMPARE(MessageBoxes::shown().size(), size_t(1));  // the activation stopped there
        expectClosingSteps();
        const QStringList lines = test::fileLines(defaultFile());
        QVERIFY(lines.contains(QStringLiteral("NumSessions=3")));
        const auto autoActivate = [&lines](int n) {
            const qsizetype at = lines.indexOf(QStringLiteral("[Session%1]").arg(n));
            for (qsizetype i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith(u'['); ++i) {
                if (lines[i].startsWith(QStringLiteral("AutoActivate=")))
                    return lines[i].mid(13);
            }
            return QString();
        };
        QCOMPARE(autoActivate(1), QStringLiteral("0"));  // reached, and refused
        QCOMPARE(autoActivate(2), QStringLiteral("1"));
        QCOMPARE(autoActivate(3), QStringLiteral("1"));
    }

    // Each row opens one real dialog of the program and returns once it has
    // closed; the end comes while it is open. The sessions open before are all
    // in the default file afterwards.
    void dialogOpen_closesItThenRunsTheClosingSteps_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* row : {"Activate box", "close prompt", "close prompt's Save As", "input browse",
                                "File Open", "File Open's close prompt", "File Save As", "Save Log File As",
                                "About box", "box inside the About box"})
            QTest::newRow(row) << QString::fromLatin1(row);
    }
    void dialogOpen_closesItThenRunsTheClosingSteps()
    {
        QFETCH(QString, action);
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("other.stj"));
        test::writeFile(other, "[Stampel]\r\nNumSessions=1\r\n" + sessionSection(1, "/d/other.txt", "05", 0));
        frmDocument* first = session(QStringLiteral("/d/first.txt"));
        frmDocument* second = session(QStringLiteral("/d/second.txt"));
        globals().SettingsChanged = true;

        const auto isBox = [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; };
        const auto isFileDialog = [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; };
        const std::map<QString, std::function<void()>> actions = {
            {QStringLiteral("Activate box"),
             [&] {
                 MessageBoxes::startScript({MessageBoxes::ShowRealBox});
                 endWhen(isBox);
                 second->cboMin->setEditText(QStringLiteral("Min"));
                 second->cmdActivate_Click();
             }},
            {QStringLiteral("close prompt"),
             [&] {
                 MessageBoxes::startScript({MessageBoxes::ShowRealBox});
                 endWhen(isBox);
                 main->closeSessionWindow(second);
             }},
            {QStringLiteral("close prompt's Save As"),
             [&] {
                 MessageBoxes::startScript({QMessageBox::Yes});
                 clsFileOpenSave::startScript({DialogAnswer::real()});
                 endWhen(isFileDialog);
                 main->closeSessionWindow(second);
             }},
            {QStringLiteral("input browse"),
             [&] {
                 clsFileOpenSave::startScript({DialogAnswer::real()});
                 endWhen(isFileDialog);
                 first->cmdInput_Click();
             }},
            {QStringLiteral("File Open"),
             [&] {
                 clsFileOpenSave::startScript({DialogAnswer::real()});
                 endWhen(isFileDialog);
                 main->mnuFileOpen_Click();
             }},
            {QStringLiteral("File Open's close prompt"),
             [&] {
                 clsFileOpenSave::startScript({DialogAnswer{true, other}});
                 MessageBoxes::startScript({MessageBoxes::ShowRealBox});
                 endWhen(isBox);
                 main->mnuFileOpen_Click();
             }},
            {QStringLiteral("File Save As"),
             [&] {
                 clsFileOpenSave::startScript({DialogAnswer::real()});
                 endWhen(isFileDialog);
                 main->mnuFileSaveAs_Click();
             }},
            {QStringLiteral("Save Log File As"),
             [&] {
                 clsFileOpenSave::startScript({DialogAnswer::real()});
                 endWhen(isFileDialog);
                 main->mnuSaveLog_Click();
             }},
            {QStringLiteral("About box"),
             [&] {
                 endWhen([](QWidget* w) { return qobject_cast<frmAbout*>(w) != nullptr; });
                 main->mnuHelpAbout_Click();
             }},
            {QStringLiteral("box inside the About box"),
             [&] {
                 // Once the About box is up, a box of its own opens inside it;
                 // the end comes while both loops run.
                 MessageBoxes::startScript({MessageBoxes::ShowRealBox});
                 QTimer::singleShot(20, this, [] {
                     if (auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget()))
                         MessageBoxes::show(about, QStringLiteral("inner"));
                 });
                 endWhen(isBox);
                 main->mnuHelpAbout_Click();
             }},
        };
        actions.at(action)();

        expectClosingSteps();
        const QStringList lines = test::fileLines(defaultFile());
        // Nothing of the interrupted command went on: no window was lost, no
        // other file was read, and nothing was saved anywhere else.
        QVERIFY2(lines.contains(QStringLiteral("NumSessions=2")), qPrintable(lines.join(u'|')));
        QVERIFY(lines.contains(QStringLiteral("InputFile=/d/first.txt")));
        QVERIFY(lines.contains(QStringLiteral("InputFile=/d/second.txt")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("other.stj")}));
        QVERIFY(globals().CurrentSettingsFile != other);
    }
};

QTEST_MAIN(UnattendedEndTest)
#include "test_unattended_end.moc"
