// The main window's command surface: toolbar, View toggles, the ways to a new
// session window, the history log file, and the tray icon's actions.

#include <QDesktopServices>
#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include "app/mainwindow/helpwindow.h"
#include "history/entrytext.h"
#include "testsupport.h"

using namespace stampel;

// Catches the addresses the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Each URL the desktop is asked to open through the "network" handler is appended here in the
    // order it arrives; init clears it so every test starts with none.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by its name "open", because initTestCase registers this
    // object as the handler for the "network" scheme.
    void open(const QUrl& url) { opened.append(url); }
};

// Each test gets a fresh Surroundings and frmMain from init. cleanup removes any help window,
// session windows, the main window and the surroundings, then wipes the placement store, so no
// test sees another's state.
class CommandsTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;
    // This is a member rather than a local because the handler registration in initTestCase must
    // outlive every test.
    UrlCatcher urls;

    // Looks up a named action of the current main window through the shared test helper; it is
    // only valid between init and cleanup.
    QAction* action(const char* name) { return test::action(*main, name); }

    // cleanup clears this store after every test, so a placement written by one test cannot
    // satisfy another's check.
    static QSettings store() { return frmMain::placementStore(); }

    // A stand-in for the desktop's xdg-open, first on the PATH: it notes what
    // it was asked to open and ends with the code in the file "exit".
    QTemporaryDir fakeBin;
    // Holds PATH as it was before the fake folder was put in front, so cleanupTestCase can put it
    // back.
    QByteArray savedPath;
    // The fake script creates this file on its first run, so its absence proves xdg-open was never
    // called.
    QString opened() const { return fakeBin.filePath(QStringLiteral("opened")); }
    // Gives one entry per call of the fake xdg-open, holding its first argument; if the script
    // never ran, the open fails and the list is empty.
    QStringList asked() const
    {
        QFile f(opened());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The network location the desktop was asked to show: through xdg-open;
    // on Windows through the shell, which Qt hands it to, caught by `urls`.
    QStringList networkAsked() const
    {
#ifdef Q_OS_WIN
        // On Windows, what the registered handler caught stands in for what the script would have
        // noted.
        QStringList out;
        for (const QUrl& url : urls.opened)
            out << url.toString();
        return out;
#else
        return asked();
#endif
    }
    // The fake script reads this file on every run, so the code set here is its next exit status;
    // init resets it to 0, meaning success.
    void setXdgOpenExit(int code)
    {
        test::writeFile(fakeBin.filePath(QStringLiteral("exit")), QByteArray::number(code));
    }

private slots:
    // The steps run once for the whole case: register the URL handler, point help at the source
    // tree, write the script, make it executable, then put its folder first on PATH.
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("network"), &urls, "open");
        HelpWindow::setHelpDirectory(QStringLiteral(STAMPEL_SOURCE_DIR "/help"));
        const QString script = fakeBin.filePath(QStringLiteral("xdg-open"));
        // The script appends its first argument as a line to "opened" beside itself, then exits
        // with the number stored in "exit".
        test::writeFile(script,
                        "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened\"\n"
                        "exit \"$(cat \"$(dirname \"$0\")/exit\")\"\n");
        // Without the owner's execute bit, the PATH lookup would not run the script.
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        savedPath = qgetenv("PATH");
        // The fake folder is put in front so it is found before any real xdg-open; the colon is
        // the POSIX PATH separator.
        qputenv("PATH", fakeBin.path().toLocal8Bit() + ':' + savedPath);
    }
    void cleanupTestCase()
    {
        // Undoes both process-wide changes from initTestCase, so they do not outlive this test
        // case.
        QDesktopServices::unsetUrlHandler(QStringLiteral("network"));
        qputenv("PATH", savedPath);
    }
    void init()
    {
        env = new test::Surroundings;
        main = new frmMain;
        urls.opened.clear();
        QFile::remove(opened());
        setXdgOpenExit(0);
    }
    void cleanup()
    {
        // Deleting the help window matters because the toolbar test checks HelpWindow::current()
        // against null; a window left open by the Help row would break the next rows.
        if (HelpWindow* help = HelpWindow::current())
            delete help;
        test::closeAllSessions(*main);
        delete main;
        delete env;
        store().clear();
    }

    // Mnemonic '&' markers are removed before comparing captions. The tray popup's default action,
    // About, must be the one shown in bold.
    void menus_carryTheirCaptionsAndShortcuts()
    {
        QCOMPARE(action("mnuFileNew")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(action("mnuFileOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(action("mnuSaveLog")->text().remove(QLatin1Char('&')),
                 QStringLiteral("Save Log File As..."));
        QCOMPARE(action("mnuHelpSearchForHelpOn")->text().remove(QLatin1Char('&')),
                 QStringLiteral("Search For Help On..."));
        QVERIFY(action("mnuViewToolbar")->isChecked());
        QCOMPARE(main->mnuPopup->defaultAction(), action("mnuAbout"));
        QVERIFY(action("mnuAbout")->font().bold());
        QStringList popup;
        for (QAction* a : main->mnuPopup->actions())
            popup << (a->isSeparator() ? QStringLiteral("-") : a->text().remove(QLatin1Char('&')));
        QCOMPARE(popup,
                 QStringList({QStringLiteral("Open"), QStringLiteral("About Stampel"), QStringLiteral("-"),
                              QStringLiteral("Exit Stampel")}));
    }

    // The lower-case "new" row, which must do nothing, shows the keys are matched exactly,
    // including case.
    void toolbarKeys_dispatchExactly_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("New") << "New"
                             << "new window";
        QTest::newRow("Open") << "Open"
                              << "Open Settings File";
        QTest::newRow("Save") << "Save"
                              << "Save your settings";
        QTest::newRow("Map Network Drive") << "Map Network Drive"
                                           << "network";
        QTest::newRow("Help") << "Help"
                              << "help";
        QTest::newRow("new (case differs)") << "new"
                                            << "nothing";
        QTest::newRow("unknown") << "Print"
                                 << "nothing";
    }
    void toolbarKeys_dispatchExactly()
    {
        QFETCH(QString, key);
        QFETCH(QString, effect);
        // One window is opened first, so a count of 2 afterwards can only mean the key opened a
        // new one.
        main->NewSessionWindow();
        main->tbToolBar_ButtonClick(key);
        const auto& requests = clsFileOpenSave::requests();
        QCOMPARE(main->sessionWindows().size(), effect == QLatin1String("new window") ? 2 : 1);
        // For the Open and Save rows, the expected effect is the title of the single file dialog
        // request; every other row must make no request at all.
        if (effect.startsWith(QLatin1String("Open")) || effect.startsWith(QLatin1String("Save"))) {
            QCOMPARE(requests.size(), size_t(1));
            QCOMPARE(requests.front().title, effect);
        } else {
            QVERIFY(requests.empty());
        }
        // QTRY polls because the desktop is asked through a separate process, so the answer can
        // come after the click. For the other rows, the missing "opened" file proves the fake
        // xdg-open never ran.
        if (effect == QLatin1String("network"))
            QTRY_COMPARE(networkAsked(), QStringList{QStringLiteral("network:///")});
        else
            QVERIFY(!QFile::exists(opened()));
        QCOMPARE(HelpWindow::current() != nullptr, effect == QLatin1String("help"));
        // The toolbar's buttons carry the keys as their tooltips.
        QStringList tips;
        for (QAction* a : main->tbToolBar->actions())
            if (!a->isSeparator())
                tips << a->toolTip();
        QCOMPARE(tips,
                 QStringList({QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("Save"),
                              QStringLiteral("Map Network Drive"), QStringLiteral("Help")}));
    }

    void viewToggles_twice_hideThenShow()
    {
        // The window must be shown, because isVisible stays false for the bars of a hidden window
        // whatever the toggles do.
        main->show();
        QAction* toolbar = action("mnuViewToolbar");
        QAction* status = action("mnuViewStatusBar");
        toolbar->trigger();
        status->trigger();
        QVERIFY(!toolbar->isChecked());
        QVERIFY(!main->tbToolBar->isVisible());
        QVERIFY(!main->sbStatusBar->isVisible());
        toolbar->trigger();
        status->trigger();
        QVERIFY(toolbar->isChecked());
        QVERIFY(status->isChecked());
        QVERIFY(main->tbToolBar->isVisible());
        QVERIFY(main->sbStatusBar->isVisible());
    }

    // All three routes share one counter: captions follow creation order, 1 to 3, whichever action
    // made the window.
    void threeWaysToANewSession_numberAlike()
    {
        action("mnuFileNew")->trigger();
        action("mnuWindowNewWindow")->trigger();
        main->findChild<QAction*>(QStringLiteral("tbNew"))->trigger();
        QStringList captions;
        for (frmDocument* d : main->sessionWindows())
            captions << d->caption();
        QCOMPARE(captions,
                 QStringList({QStringLiteral("File Stampel 1"), QStringLiteral("File Stampel 2"),
                              QStringLiteral("File Stampel 3")}));
    }

    void tiling_sharesTheFrameBetweenTheSessionWindows()
    {
        main->show();
        main->NewSessionWindow();
        main->NewSessionWindow();
        // Tiling is measured against the MDI viewport. For example, with an 800x600 viewport,
        // tiling horizontally gives the first window (0,0,800,300) and the second a top of 300;
        // tiling vertically gives the second (400,0,400,600).
        const QRect area = main->mdiArea->viewport()->rect();
        action("mnuWindowTileHorizontal")->trigger();
        QList<QMdiSubWindow*> subs = main->mdiArea->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(subs[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
        QCOMPARE(subs[1]->geometry().top(), area.height() / 2);
        action("mnuWindowTileVertical")->trigger();
        QCOMPARE(subs[1]->geometry(), QRect(area.width() / 2, 0, area.width() / 2, area.height()));
    }

    void saveLog_writesTheEntriesLineByLine()
    {
        QTemporaryDir dir;
        main->Form_Load(dir.filePath(QStringLiteral("none.stj")));
        AddToHistory(IconInfo,
                     entry::renamed("5/14/2003 10:05:00 AM", "/data/today.log", "/data/LOG030514.TXT"));
        // The scripted answer names "history" with no extension, and the file checked is
        // history.log, so the dialog's default extension "log" is added.
        clsFileOpenSave::startScript({DialogAnswer(true, dir.filePath(QStringLiteral("history")))});
        main->mnuSaveLog_Click();
        const auto& request = clsFileOpenSave::requests().front();
        QCOMPARE(request.title, QStringLiteral("Save Stampel Log File"));
        QCOMPARE(request.defaultExt, QStringLiteral("log"));
        QCOMPARE(request.flags, 0x6);
        QCOMPARE(request.fileName, QString());
        QFile log(dir.filePath(QStringLiteral("history.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The expected log opens with the start entry stamped 10:04:30, which this test does not
        // add itself. Each entry begins with a space and ends with CRLF.
        QCOMPARE(
            log.readAll(),
            QByteArray(" 5/14/2003 10:04:30 AM : Stampel program started\r\n"
                       " 5/14/2003 10:05:00 AM /data/today.log has been renamed /data/LOG030514.TXT\r\n"));
        QCOMPARE(main->rtbHistory->lines().size(), 2);  // a successful save writes no entry
    }

    void saveLog_withoutSessionWindows_stillSavesTheHistory()
    {
        QTemporaryDir dir;
        AddToHistory(IconInfo, entry::programStarted("5/14/2003 10:04:30 AM"));
        QVERIFY(main->sessionWindows().isEmpty());
        clsFileOpenSave::startScript({DialogAnswer(true, dir.filePath(QStringLiteral("a.log")))});
        main->mnuSaveLog_Click();
        QCOMPARE(clsFileOpenSave::requests().size(), size_t(1));
        QCOMPARE(test::fileLines(dir.filePath(QStringLiteral("a.log"))),
                 QStringList{QStringLiteral(" 5/14/2003 10:04:30 AM : Stampel program started")});
    }

    // A cancelled dialog still counts as one request, but it leaves the folder empty and writes no
    // history entry at all.
    void saveLog_cancelled_writesNothing()
    {
        QTemporaryDir dir;
        clsFileOpenSave::startScript({DialogAnswer(false)});
        main->mnuSaveLog_Click();
        QCOMPARE(clsFileOpenSave::requests().size(), size_t(1));
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(main->rtbHistory->lines().isEmpty());
    }

    // A path inside a folder that does not exist makes the write fail; the failure is logged as
    // the last history line, with the error icon.
    void saveLog_failure_writesTheEntry()
    {
        main->NewSessionWindow();
        clsFileOpenSave::startScript({DialogAnswer(true, QStringLiteral("/nonexistent-folder/x.log"))});
        main->mnuSaveLog_Click();
        QCOMPARE(main->rtbHistory->lines().constLast(),
                 QStringLiteral(" 5/14/2003 10:04:30 AM : Error Saving Log File: 76 : Path not found"));
        QCOMPARE(main->rtbHistory->icons().constLast(), int(IconError));
    }

    void mapNetwork_whenNothingOpensTheLocation_tellsTheUser_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("told");
        QTest::newRow("a program shows it") << "opens" << false;
        QTest::newRow("xdg-open finds no program") << "fails" << true;
        QTest::newRow("no xdg-open, no handler") << "none" << true;
    }
    void mapNetwork_whenNothingOpensTheLocation_tellsTheUser()
    {
        QFETCH(QString, desktop);
        QFETCH(bool, told);
#ifdef Q_OS_WIN
        if (desktop == QLatin1String("fails"))
            QSKIP("xdg-open is the Linux desktops' way; Windows opens the location through its shell");
#endif
        // PATH is kept here because the "none" row empties it.
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir emptyBin;
        if (desktop == QLatin1String("fails"))
            setXdgOpenExit(3);  // what xdg-open ends with when no program is there
        if (desktop == QLatin1String("none")) {
            // With PATH pointing only at an empty folder, no xdg-open can be found. Removing the
            // handler means no "network" URL is caught either.
            qputenv("PATH", emptyBin.path().toLocal8Bit());
            QDesktopServices::unsetUrlHandler(QStringLiteral("network"));
        }
        main->mnuMapNetwork_Click();
        // Wait until the desktop's answer is in.
        QTRY_VERIFY(main->findChildren<QProcess*>().isEmpty());
        if (desktop != QLatin1String("none"))
            QTRY_COMPARE(networkAsked().size(), 1);
        // PATH and the handler are put back before the message box check, so a failed check below
        // cannot leave them changed for later tests.
        qputenv("PATH", path);
        QDesktopServices::setUrlHandler(QStringLiteral("network"), &urls, "open");
        // Polled because the message box may only be shown after the desktop's answer has been
        // handled.
        QTRY_COMPARE(MessageBoxes::shown().size(), size_t(told ? 1 : 0));
        if (told) {
            QVERIFY(MessageBoxes::shown().front().text.contains(QLatin1String("network")));
            QCOMPARE(MessageBoxes::shown().front().title, QStringLiteral("Stampel"));
        }
    }

    // While maximised, double-clicking the tray icon must not change the state, and a context
    // request must not show the popup.
    void tray_actsOnlyWhileMinimised_andRestoresToNormal()
    {
        main->show();
        main->setWindowState(Qt::WindowMaximized);
        main->trayDoubleClicked();
        QCOMPARE(main->windowState() & Qt::WindowMaximized, Qt::WindowMaximized);
        main->trayContextRequested(QPoint(10, 10));
        QVERIFY(!main->mnuPopup->isVisible());

        // Both flags together model a maximised window that was then minimised; the double-click
        // below must bring it back to normal, not maximised.
        main->setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        main->hide();  // as the resize step hides it where a tray is available
        main->trayContextRequested(QPoint(10, 10));
        QVERIFY(main->mnuPopup->isVisible());
        main->mnuPopup->hide();
        main->trayDoubleClicked();
        QVERIFY(main->isVisible());
        QVERIFY(!(main->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)));
    }

    void trayOpen_restoresAMinimisedWindow()
    {
        main->show();
        main->setWindowState(Qt::WindowMinimized);
        main->hide();
        action("mnuOpen")->trigger();
        QVERIFY(main->isVisible());
        QCOMPARE(main->windowStateCode(), 0);
    }

    // Exiting from the tray while minimised stores no window placement, yet the settings are still
    // written to default.stj in the test home folder.
    void exitFromTheTray_storesNoPlacement()
    {
        main->show();
        main->setWindowState(Qt::WindowMinimized);
        action("mnuPopupExit")->trigger();
        QVERIFY(!store().contains(QStringLiteral("Settings/MainLeft")));
        QVERIFY(QFile::exists(env->home.filePath(QStringLiteral("default.stj"))));
    }
};

// The moc include is needed because both Q_OBJECT classes are declared in this .cpp file.
QTEST_MAIN(CommandsTest)
#include "test_commands.moc"
