// The main window's overview of its sessions and the program's place on the
// desktop: the sessions list, failures kept in sight (tray icon, notification,
// title), and the autostart entry.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

#include "app/desktop/autostart.h"
#include "app/desktop/failurewatch.h"
#include "app/desktop/trayicon.h"
#include "app/mainwindow/placement.h"
#include "app/mainwindow/sessionslist.h"
#include "base/colours.h"
#include "session/minuteticker.h"
#include "settings/filecommands.h"
#include "testsupport.h"

using namespace stampel;

class OverviewTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;

    QAction* action(const char* name) { return test::action(*main, name); }

    static RenameReport failure(const QString& caption)
    {
        return {caption, true, false, QStringLiteral("Error: in.log does not exist.")};
    }

    // The mark's place in the tray icon's picture: its upper right corner,
    // where the usual picture is white and grey.
    bool iconHasRedMark() const
    {
        const QImage picture = main->tray->icon()->icon().pixmap(QSize(32, 32)).toImage();
        const QColor c = picture.pixelColor(picture.width() - 5, 5);
        return c.red() > 180 && c.green() < 80 && c.blue() < 80;
    }

private slots:
    void init()
    {
        frmMain::placementStore().clear();
        autostart::setEnabled(false);
        env = new test::Surroundings;
        main = new frmMain;
    }
    void cleanup()
    {
        test::closeAllSessions(*main);
        delete main;
        delete env;
        frmMain::placementStore().clear();
        autostart::setEnabled(false);
    }

    void failuresOutOfSight_alertIconAndOneNotificationEach_untilShown()
    {
        main->failures->setTrayAvailable(true);
        QSignalSpy notes(main->failures, &FailureWatch::notified);
        QVERIFY(!iconHasRedMark());

        // Hidden in the tray: failures and catch-ups count; a rename that went
        // well does not.
        main->failures->report(failure(QStringLiteral("File Stampel 2")));
        main->failures->report({QStringLiteral("File Stampel 3"), false, false, QStringLiteral("renamed")});
        main->failures->report({QStringLiteral("File Stampel 1"), false, true, QStringLiteral("caught up")});
        QCOMPARE(notes.size(), 2);
        QCOMPARE(notes.at(0).at(0).toString(),
                 QStringLiteral("Stampel: File Stampel 2 could not rename its file"));
        QCOMPARE(notes.at(0).at(1).toString(), QStringLiteral("Error: in.log does not exist."));
        QCOMPARE(notes.at(1).at(0).toString(),
                 QStringLiteral("Stampel: File Stampel 1 caught up a missed rename"));
        QCOMPARE(main->failures->unseenFailures(), 1);
        QVERIFY(iconHasRedMark());
        QVERIFY(main->failures->toolTip().contains(QStringLiteral("1 failed rename since you last looked")));
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel"));  // a tray shows it instead

        // Shown again: back to the usual icon and no count; failures in plain
        // sight neither alert nor notify.
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(!iconHasRedMark());
        QCOMPARE(main->failures->unseenFailures(), 0);
        main->failures->report(failure(QStringLiteral("File Stampel 2")));
        QCOMPARE(notes.size(), 2);
        QVERIFY(!iconHasRedMark());

        // Minimised counts as out of sight.
        main->showMinimized();
        QTRY_VERIFY(main->isMinimized());
        main->failures->report(failure(QStringLiteral("File Stampel 2")));
        QCOMPARE(notes.size(), 3);
        QVERIFY(iconHasRedMark());
        main->hide();
    }

    // A session that fails as the sessions load at start-up: before the main
    // window shows, but the failure is then in plain sight in the history pane.
    // Only a start that stays in the tray alerts and notifies.
    void failureWhileLoading_alertsOnlyWhenTheStartStaysInTheTray_data()
    {
        QTest::addColumn<int>("windowState");
        QTest::addColumn<int>("notifications");
        QTest::newRow("shown") << 0 << 0;
        QTest::newRow("kept in the tray") << 1 << 1;
    }
    void failureWhileLoading_alertsOnlyWhenTheStartStaysInTheTray()
    {
        QFETCH(int, windowState);
        QFETCH(int, notifications);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("jobs.stj"));
        // Due at 9:00 AM, an hour before the clock's time, with catch-up on:
        // the attempt is made while loading, and the input file is missing.
        test::writeFile(file,
                        QStringLiteral("[Stampel]\r\nNumSessions=1\r\nWindowState=%1\r\n"
                                       "[Session1]\r\nInputFile=%2\r\nHour=8\r\nMin=00\r\n"
                                       "AmPm=0\r\nFrequency=0\r\nAutoActivate=1\r\nCatchUp=1\r\n")
                            .arg(windowState)
                            .arg(dir.filePath(QStringLiteral("gone.log")))
                            .toUtf8());
        main->failures->setTrayAvailable(true);
        QSignalSpy notes(main->failures, &FailureWatch::notified);
        main->Form_Load(file);
        if (main->windowStateCode() != 1)
            main->show();
        QTest::qWait(20);
        QCOMPARE(notes.size(), notifications);
        QCOMPARE(iconHasRedMark(), notifications > 0);
        QCOMPARE(env->beeps, 1);
        main->hide();
    }

    void withoutTray_titleCarriesTheCount_andFileSaveStillSeesTheCurrentFile()
    {
        main->failures->setTrayAvailable(false);
        QTemporaryDir dir;
        const QString night = dir.filePath(QStringLiteral("night.stj"));
        test::writeFile(night, "[Stampel]\r\nNumSessions=1\r\n[Session1]\r\nInputFile=/x\r\n");
        filecommands::openFile(*main, night);
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel - night.stj"));

        main->failures->report(failure(QStringLiteral("File Stampel 1")));
        main->failures->report(failure(QStringLiteral("File Stampel 1")));
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel - night.stj (2 failed renames)"));
        QCOMPARE(main->mainCaption(), QStringLiteral("Stampel - night.stj"));

        // File Save writes the current file, as before, and asks for no name.
        QFile::remove(night);
        main->mnuFileSave_Click();
        QVERIFY(QFile::exists(night));
        QVERIFY(clsFileOpenSave::requests().empty());

        // With no file named, the count in the title is no file name either.
        main->setMainCaption(QStringLiteral("Stampel"));
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel (2 failed renames)"));
        QVERIFY(!main->hasCurrentSettingsFile());

        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel"));
        main->hide();
    }

    void sessionsList_oneRowPerSessionWindow_followingEveryChange()
    {
        QTemporaryDir dir;
        QList<frmDocument*> docs;
        for (int i = 1; i <= 10; ++i) {
            frmDocument* d = main->NewSessionWindow();
            d->Text1->setText(dir.filePath(QStringLiteral("in%1.log").arg(i)));
            test::writeFile(d->Text1->text(), "x");
            d->txtPreAmble->setText(QStringLiteral("S%1_").arg(i));
            test::choose(d->cboHour, 9);
            d->cboMin->setEditText(QStringLiteral("05"));
            docs.append(d);
        }
        // Never shown, the list is not made; made, it lists every window open.
        QVERIFY(!main->findChild<SessionsList*>());
        SessionsList* list = main->sessionsList();
        QTRY_COMPARE(list->rowCount(), 10);
        const int third = list->rowOf(docs[2]);
        QCOMPARE(third, 2);
        QCOMPARE(list->sessionOf(third), docs[2]);
        QCOMPARE(list->text(third, SessionsList::Session), QStringLiteral("File Stampel 3"));
        QCOMPARE(list->text(third, SessionsList::State), QStringLiteral("inactive"));
        QTRY_COMPARE(list->text(third, SessionsList::InputFile), dir.filePath(QStringLiteral("in3.log")));

        // Activated: the next rename; renamed: its time and result.
        docs[2]->cmdActivate_Click();
        QCOMPARE(list->text(third, SessionsList::State), QStringLiteral("active"));
        QCOMPARE(list->text(third, SessionsList::NextRename),
                 QStringLiteral("Next: Wed 14 May 2003 10:05 AM \u2192 S3_030514.txt"));
        env->clock.set({2003, 5, 14, 10, 5, 0});
        docs[2]->Timer1_Timer();
        QCOMPARE(list->text(third, SessionsList::LastRename), QStringLiteral("Wed 14 May 2003 10:05 AM"));
        QCOMPARE(list->text(third, SessionsList::Result), QStringLiteral("renamed to S3_030514.txt"));
        QCOMPARE(list->text(third, SessionsList::NextRename),
                 QStringLiteral("Next: Thu 15 May 2003 10:05 AM \u2192 S3_030515.txt "
                                "\u2014 input file missing"));
        QCOMPARE(list->foreground(third, SessionsList::NextRename), warningColour(list->palette()));
        QVERIFY(list->foreground(third, SessionsList::Result) != warningColour(list->palette()));

        // A failure shows in the warning colour, with its text.
        QFile::remove(docs[4]->Text1->text());
        docs[4]->chkCatchUp->setChecked(false);
        docs[4]->cmdActivate_Click();
        env->clock.set({2003, 5, 15, 10, 5, 0});
        docs[4]->Timer1_Timer();
        const int fifth = list->rowOf(docs[4]);
        QCOMPARE(list->text(fifth, SessionsList::Result), QStringLiteral("failed: in5.log does not exist"));
        QCOMPARE(list->foreground(fifth, SessionsList::Result), warningColour(list->palette()));
        // Out of sight, that failure reached the tray icon's tip too.
        QTRY_COMPARE(main->failures->unseenFailures(), 1);
        QTRY_VERIFY(main->tray->icon()->toolTip().contains(
            QStringLiteral("\nFile Stampel 5: Next: Fri 16 May 2003 10:05 AM \u2192 S5_030516.txt \u2014 "
                           "input file missing\n  Last: Thu 15 May 2003 10:05 AM, failed: in5.log does not "
                           "exist\n")));
        QVERIFY(main->tray->icon()->toolTip().startsWith(QStringLiteral("Stampel\n")));
        QVERIFY(main->tray->icon()->toolTip().endsWith(
            QStringLiteral("\n1 failed rename since you last looked")));

        // An edit shows at once; a double-click brings that window to the front.
        docs[7]->Text1->setText(QStringLiteral("/elsewhere/other.log"));
        QTRY_COMPARE(list->text(list->rowOf(docs[7]), SessionsList::InputFile),
                     QStringLiteral("/elsewhere/other.log"));
        emit list->doubleClicked(list->model()->index(list->rowOf(docs[0]), SessionsList::State));
        QCOMPARE(main->activeSession(), docs[0]);

        // A closed window leaves the list.
        main->closeSessionWindow(docs[9]);
        QCOMPARE(list->rowCount(), 9);
        QCOMPARE(list->rowOf(docs[9]), -1);
    }

    // The list only keys its rows by the window's address: stand-ins do here.
    void sessionsList_columnsAsWideAsTheirWidestText_rowsFollowEveryRemoval()
    {
        SessionsList list;
        auto key = [](int i) { return reinterpret_cast<frmDocument*>(quintptr(i + 1) * 64); };
        auto status = [](const QString& caption) {
            SessionStatus s;
            s.caption = caption;
            return s;
        };
        // What the view itself measures for a column over all its rows.
        auto measured = [&list](int column) {
            return static_cast<QAbstractItemView&>(list).sizeHintForColumn(column);
        };
        QList<int> model;  // the keys in row order, as the list should hold them
        for (int i = 0; i < 300; ++i) {
            list.showStatus(key(i), status(QStringLiteral("File Stampel %1").arg(i + 1)));
            model.append(i);
        }
        const int narrow = list.header()->sectionSize(SessionsList::Session);
        QCOMPARE(
            narrow,
            std::max(measured(SessionsList::Session), list.header()->sectionSizeHint(SessionsList::Session)));

        // A longer text widens its column to what the view itself measures;
        // its row gone, the column narrows again.
        list.showStatus(key(150), status(QString(80, QLatin1Char('W'))));
        const int wide = list.header()->sectionSize(SessionsList::Session);
        QVERIFY(wide > narrow + 100);
        QCOMPARE(wide, measured(SessionsList::Session));
        list.showStatus(key(150), status(QStringLiteral("File Stampel 151")));
        QCOMPARE(list.header()->sectionSize(SessionsList::Session), narrow);

        // Rows removed from the front, the back and between, and added again:
        // every row number still names its session.
        for (int step = 0; step < 400; ++step) {
            const int at = step % 3 == 0 ? 0 : step % 3 == 1 ? int(model.size()) - 1 : int(model.size()) / 3;
            if (step % 5 == 4 || model.isEmpty()) {
                list.showStatus(key(300 + step), status(QStringLiteral("added %1").arg(step)));
                model.append(300 + step);
                continue;
            }
            list.removeSession(key(model.takeAt(at)));
        }
        QCOMPARE(list.rowCount(), int(model.size()));
        for (int row = 0; row < model.size(); ++row) {
            QCOMPARE(list.sessionOf(row), key(model[row]));
            QCOMPARE(list.rowOf(key(model[row])), row);
        }
        QCOMPARE(list.rowOf(key(0)), -1);
        QCOMPARE(list.sessionOf(int(model.size())), nullptr);

        // After all that, and in a larger font (the widths met before are
        // forgotten), every column sized to its texts is what the view measures.
        auto columnsFit = [&] {
            for (int c = 0; c < SessionsList::InputFile; ++c) {
                if (list.header()->sectionSize(c) != std::max(measured(c), list.header()->sectionSizeHint(c)))
                    return false;
            }
            return true;
        };
        QVERIFY(columnsFit());
        QFont larger = list.font();
        larger.setPointSizeF(larger.pointSizeF() * 2);
        list.setFont(larger);
        QVERIFY(list.header()->sectionSize(SessionsList::Session) > narrow);
        QVERIFY(columnsFit());
    }

    // A thousand sessions due in the same minute, the sessions list shown: a
    // clock that runs as the real one does from the start of the minute
    // reads every rename's time, and each one falls in that minute.
    void dueMinute_thousandSessionsWithTheListShown_allRenameInTheirMinute()
    {
        class RunningClock final : public Clock {
        public:
            explicit RunningClock(LocalDateTime start) : start_(start) { started_.start(); }
            LocalDateTime now() const override
            {
                LocalDateTime t = start_;
                const qint64 seconds = t.second + started_.elapsed() / 1000;
                t.second = int(seconds % 60);
                t.minute += int(seconds / 60);
                t.hour += t.minute / 60;
                t.minute %= 60;
                return t;
            }

        private:
            LocalDateTime start_;
            QElapsedTimer started_;
        };
        class RunningTicks final : public TickSource {
        public:
            explicit RunningTicks(const Clock& clock) : clock_(clock) {}
            TickStamp stamp() const override
            {
                const FixedClock now(clock_.now());
                return test::FakeTicks(now).stamp();
            }

        private:
            const Clock& clock_;
        };

        constexpr int kSessions = 1000;
        QTemporaryDir dir;
        QByteArray text =
            QStringLiteral("[Stampel]\r\nNumSessions=%1\r\nWindowState=0\r\n").arg(kSessions).toLatin1();
        for (int k = 1; k <= kSessions; ++k) {
            const QString input = dir.filePath(QStringLiteral("in%1.log").arg(k));
            test::writeFile(input, "x");
            // Due at 10:05 AM daily, activated as the file loads.
            text += QStringLiteral(
                        "[Session%1]\r\nInputFile=%2\r\nFileExtension=log\r\nPreamble=S%1_\r\n"
                        "Hour=9\r\nMin=05\r\nAmPm=0\r\nFrequency=0\r\nAutoActivate=1\r\n"
                        "CatchUp=0\r\n")
                        .arg(k)
                        .arg(input)
                        .toUtf8();
        }
        const QString file = dir.filePath(QStringLiteral("many.stj"));
        test::writeFile(file, text);
        WindowPlacement::writeSessionsListShown(true);
        main->Form_Load(file);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        SessionsList* list = main->sessionsList();
        QVERIFY(list->isVisible());
        QTRY_COMPARE(list->rowCount(), kSessions);
        const qsizetype entriesBefore = main->rtbHistory->lines().size();

        // The minute's tick, as the shared timer gives it.
        RunningClock clock({2003, 5, 14, 10, 5, 0});
        RunningTicks ticks(clock);
        setAppClock(&clock);
        setAppTickSource(&ticks);
        MinuteTicker::shared().tick();
        // What the list shows of it comes as the event loop runs.
        QTRY_COMPARE(list->text(kSessions - 1, SessionsList::Result),
                     QStringLiteral("renamed to S%1_030514.log").arg(kSessions));
        setAppTickSource(&env->ticks);
        setAppClock(&env->clock);

        const QStringList entries = main->rtbHistory->lines().mid(entriesBefore);
        QCOMPARE(entries.size(), kSessions);
        for (const QString& entry : entries)
            QVERIFY2(entry.startsWith(QStringLiteral(" 5/14/2003 10:05:")), qPrintable(entry));
        for (int k = 1; k <= kSessions; ++k) {
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("S%1_030514.log").arg(k))));
            QCOMPARE(list->text(k - 1, SessionsList::Result),
                     QStringLiteral("renamed to S%1_030514.log").arg(k));
        }
        QCOMPARE(env->beeps, 0);
        main->hide();
    }

    void viewSessions_togglesTheListAndIsKeptWithThePlacement()
    {
        QAction* view = action("mnuViewSessions");
        QVERIFY(view->isCheckable());
        QVERIFY(!view->isChecked());
        QVERIFY(main->sessionsList()->isHidden());
        view->trigger();
        QVERIFY(!main->sessionsList()->isHidden());
        QCOMPARE(frmMain::placementStore().value(QStringLiteral("Settings/SessionsList")).toString(),
                 QStringLiteral("1"));

        // The next start shows it again.
        delete main;
        main = new frmMain;
        main->Form_Load(QStringLiteral("/nonexistent/none.stj"));
        QVERIFY(action("mnuViewSessions")->isChecked());
        QVERIFY(!main->sessionsList()->isHidden());
        action("mnuViewSessions")->trigger();
        QVERIFY(main->sessionsList()->isHidden());
        QCOMPARE(frmMain::placementStore().value(QStringLiteral("Settings/SessionsList")).toString(),
                 QStringLiteral("0"));
    }

    // Shown, the list takes the room its columns need but leaves the session
    // windows theirs; a list shown while the window waits in the tray gets
    // its share when the window shows.
    void viewSessions_leavesTheSessionWindowsTheirRoom_data()
    {
        QTest::addColumn<bool>("fromTheTray");
        QTest::newRow("window shown") << false;
        QTest::newRow("shown from the tray") << true;
    }
    void viewSessions_leavesTheSessionWindowsTheirRoom()
    {
        QFETCH(bool, fromTheTray);
        main->resize(1100, 800);
        if (!fromTheTray) {
            main->show();
            QVERIFY(QTest::qWaitForWindowExposed(main));
        }
        for (int i = 0; i < 3; ++i) {
            frmDocument* d = main->NewSessionWindow();
            d->Text1->setText(QStringLiteral("/srv/reports/in%1.log").arg(i));
        }
        action("mnuViewSessions")->trigger();
        if (fromTheTray) {
            QTest::qWait(10);
            main->show();
            QVERIFY(QTest::qWaitForWindowExposed(main));
        }
        int right = 0;
        for (const QMdiSubWindow* w : main->mdiArea->subWindowList())
            right = std::max(right, w->geometry().right());
        QTRY_VERIFY(main->sessionsList()->width() > 100);
        QVERIFY(main->mdiArea->width() > right);
        QVERIFY(main->sessionsList()->width() >=
                std::min(main->sessionsList()->wantedWidth(), main->width() * 2 / 5) - 10);
        main->hide();
    }

    // A main window deleted with session windows still open (the closing
    // steps close them first in the program; a caller that skips them must
    // not crash): the list and the tray's watch hear of each window's end.
    void deletedWithSessionWindowsOpen_endsCleanly()
    {
        for (int i = 0; i < 3; ++i)
            main->NewSessionWindow();
        action("mnuViewSessions")->trigger();
        QTRY_COMPARE(main->sessionsList()->rowCount(), 3);
        globals().SettingsChanged = false;
        delete main;
        main = new frmMain;  // for cleanup()
    }

#ifdef Q_OS_WIN
    // On Windows the entry is the value "Stampel" under the user's Run key:
    // the program's full path, in quotes.
    void startAtLogin_writesTheRunKeyValueAndRemovesIt()
    {
        const QString runKey =
            QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
        QAction* item = action("mnuStartAtLogin");
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QCOMPARE(autostart::entryPath(), runKey + QStringLiteral("\\Stampel"));

        item->trigger();
        QVERIFY(item->isChecked());
        QCOMPARE(QSettings(runKey, QSettings::NativeFormat).value(QStringLiteral("Stampel")).toString(),
                 QLatin1Char('"') + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) +
                     QLatin1Char('"'));

        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!QSettings(runKey, QSettings::NativeFormat).contains(QStringLiteral("Stampel")));

        // The check mark shows whether the value is there, whoever wrote or removed it.
        QSettings(runKey, QSettings::NativeFormat).setValue(QStringLiteral("Stampel"), QStringLiteral("x"));
        auto* file = main->findChild<QMenu*>(QStringLiteral("mnuFile"));
        emit file->aboutToShow();
        QVERIFY(item->isChecked());
    }
#else
    void startAtLogin_writesAValidEntryAndRemovesIt()
    {
        QAction* item = action("mnuStartAtLogin");
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QVERIFY(autostart::entryPath().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/autostart/")));

        item->trigger();
        QVERIFY(item->isChecked());
        QVERIFY(autostart::isEnabled());
        QFile f(autostart::entryPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains(QStringLiteral("\nExec=") +
                              autostart::execCommand(QCoreApplication::applicationFilePath()) +
                              QLatin1Char('\n')));
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!validator.isEmpty()) {
            QProcess p;
            p.start(validator, {autostart::entryPath()});
            QVERIFY(p.waitForFinished(20000));
            QCOMPARE(QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()), QString());
            QCOMPARE(p.exitCode(), 0);
        }

        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!QFile::exists(autostart::entryPath()));

        // The check mark shows whether the entry is there, whoever made or removed it.
        QVERIFY(autostart::setEnabled(true));
        auto* file = main->findChild<QMenu*>(QStringLiteral("mnuFile"));
        emit file->aboutToShow();
        QVERIFY(item->isChecked());
    }

    void startAtLogin_execQuotesWhatTheDesktopWouldSplit_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/tools/stampel"
                               << "/opt/tools/stampel";
        QTest::newRow("blank") << "/home/me/My Tools/stampel"
                               << "\"/home/me/My Tools/stampel\"";
        QTest::newRow("dollar and quote") << "/opt/a$b\"c/stampel"
                                          << "\"/opt/a\\$b\\\"c/stampel\"";
        QTest::newRow("percent") << "/opt/100%/stampel"
                                 << "/opt/100%%/stampel";
    }
    void startAtLogin_execQuotesWhatTheDesktopWouldSplit()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(autostart::execCommand(program), exec);
    }
#endif
};

QTEST_MAIN(OverviewTest)
#include "test_overview.moc"
