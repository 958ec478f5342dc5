// A session window's schedule through the clock seam: the next-run line,
// Rename Now, catching up a missed rename, and the new choices saved and
// loaded with the others.

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/calendar.h"
#include "history/entrytext.h"
#include "testsupport.h"

using namespace stampel;

// init gives each test new Surroundings, a new main window and a new temporary folder, and cleanup
// closes the sessions and deletes all three. The tests set and read env's clock, slept time and
// beep count.
class SessionScheduleTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;
    QTemporaryDir* dir = nullptr;

    // A path inside this test's temporary folder.
    QString file(const char* name) const { return dir->filePath(QLatin1String(name)); }

    // A session on `input` set for 10:05 AM daily, preamble LOG, extension TXT.
    frmDocument* session(const QString& input, bool catchUp = true)
    {
        frmDocument* d = main->NewSessionWindow();
        d->Text1->setText(input);
        d->txtPreAmble->setText(QStringLiteral("LOG"));
        d->Text2->setText(QStringLiteral("TXT"));
        test::choose(d->cboHour, 9);  // "10"
        d->cboMin->setEditText(QStringLiteral("05"));
        // catchUp defaults to true, as a new window does. Tests pass false where a missed minute
        // must not be renamed.
        d->chkCatchUp->setChecked(catchUp);
        return d;
    }

    // The history's newest line, which rename and error entries are compared with.
    QString lastEntry() const { return main->rtbHistory->lines().constLast(); }

    // The next-run line as text, without its markup.
    static QString plainLine(const frmDocument* d)
    {
        // Drops every tag and turns &gt; back into >, so tests compare only the words and arrows.
        // No other entity is unescaped.
        QString html = d->lblNext->text();
        return html.remove(QRegularExpression(QStringLiteral("<[^>]*>")))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    }

    // Counts the paint events `watched` gets.
    struct PaintCount : QObject {
        int paints = 0;
        explicit PaintCount(QWidget* watched) { watched->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* event) override
        {
            // eventFilter returns false, so counting never stops the label from painting.
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    };

    // Runs what is queued until nothing more is: a repaint asked for from a
    // paint goes through two posted events.
    static void settle()
    {
        // Five rounds of sending posted events and processing the rest give the two-event repaint
        // chain room to finish before paints are counted.
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

private slots:
    void init()
    {
        env = new test::Surroundings;
        main = new frmMain;
        dir = new QTemporaryDir;
    }
    void cleanup()
    {
        // Sessions are closed first, then the objects are deleted in reverse order of creation.
        test::closeAllSessions(*main);
        delete main;
        delete dir;
        delete env;
    }

    void nextLine_followsEveryEditAndNamesWhatWouldFail()
    {
        const QString input = file("report.log");
        test::writeFile(input, "x");
        frmDocument* d = main->NewSessionWindow();
        // Ten frequency items, the last two being Weekdays and Weekends; the save test stores
        // Weekends as Frequency=9.
        QCOMPARE(d->Combo1->count(), 10);
        QCOMPARE(d->Combo1->itemText(8), QStringLiteral("Weekdays"));
        QCOMPARE(d->Combo1->itemText(9), QStringLiteral("Weekends"));
        QVERIFY(d->chkCatchUp->isChecked());  // a new window catches up
        // A window with neither time nor file names both reasons, in red (#c00000). QTRY_COMPARE
        // waits for the line to follow the edits, while the line after activating is compared
        // straight away.
        QTRY_COMPARE(plainLine(d), QStringLiteral("Not active \u2014 time not set; no input file"));
        QVERIFY(d->lblNext->text().contains(QStringLiteral("color:#c00000")));

        d->Text1->setText(input);
        d->txtPreAmble->setText(QStringLiteral("LOG"));
        d->Text2->setText(QStringLiteral("TXT"));
        test::choose(d->cboHour, 9);
        d->cboMin->setEditText(QStringLiteral("05"));
        QTRY_COMPARE(plainLine(d), QStringLiteral("Not active"));
        d->cmdActivate_Click();
        // The test clock stands on Wednesday 14 May 2003 before 10:05; a later error entry shows
        // 10:04:30. So the next run is today's, and an active line with nothing wrong carries no
        // colour.
        QCOMPARE(plainLine(d), QStringLiteral("Next: Wed 14 May 2003 10:05 AM \u2192 LOG030514.TXT"));
        QVERIFY(!d->lblNext->text().contains(QStringLiteral("color")));

        // The date format reaches the line and the description.
        test::choose(d->cboDateFormat, 2);
        QTRY_COMPARE(plainLine(d), QStringLiteral("Next: Wed 14 May 2003 10:05 AM \u2192 LOG2003-05-14.TXT"));
        QVERIFY(d->Label2->text().contains(QStringLiteral("in the format YYYY-MM-DD.EXT")));

        // The day's name taken, unless a counter is added; Weekends skips to Saturday.
        test::writeFile(file("LOG2003-05-14.TXT"), "taken");
        // Changing the minute to "5", the same 05 as before, is an edit that makes the line be
        // worked out again, and it then sees the taken name.
        d->cboMin->setEditText(QStringLiteral("5"));
        QTRY_COMPARE(plainLine(d),
                     QStringLiteral("Next: Wed 14 May 2003 10:05 AM \u2192 LOG2003-05-14.TXT "
                                    "\u2014 new name already taken"));
        // With a counter, the line names the very name the rename will take.
        d->chkAddCounter->setChecked(true);
        // The counter version names the first free counter, -2.
        QTRY_COMPARE(plainLine(d),
                     QStringLiteral("Next: Wed 14 May 2003 10:05 AM \u2192 LOG2003-05-14-2.TXT"));
        // From Wednesday the next Weekends day is Saturday 17 May, whose name is free.
        test::choose(d->Combo1, 9);
        QTRY_COMPARE(plainLine(d), QStringLiteral("Next: Sat 17 May 2003 10:05 AM \u2192 LOG2003-05-17.TXT"));

        // A file that goes away is seen at the next tick.
        QFile::remove(input);
        // A tick at 10:05 on Wednesday renames nothing under Weekends, but it looks at the disk
        // again and marks the input missing.
        env->clock.set({2003, 5, 14, 10, 5, 0});
        d->Timer1_Timer();
        QCOMPARE(plainLine(d),
                 QStringLiteral("Next: Sat 17 May 2003 10:05 AM \u2192 LOG2003-05-17.TXT "
                                "\u2014 input file missing"));
        // 13 is no hour from 1 to 12, so there is no next rename at all, and both reasons are
        // named.
        d->cboHour->setEditText(QStringLiteral("13"));
        QTRY_COMPARE(plainLine(d),
                     QStringLiteral("No next rename \u2014 time not valid; input file missing"));
    }

    void nextLine_isDrawnOncePerText()
    {
        // A rich text label that lays out a new text only as it draws it asks
        // from there to be drawn again: every change of the line, and every
        // window's start, cost two pictures of it.
        main->resize(1000, 800);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        frmDocument* d = main->NewSessionWindow();
        // Counting starts once the window exists. The test expects exactly one paint after the
        // window settles, and exactly one more after one change of the line.
        PaintCount count(d->lblNext);
        QVERIFY(!d->lblNext->visibleRegion().isEmpty());
        QTRY_VERIFY(count.paints > 0);
        QVERIFY(!plainLine(d).isEmpty());
        settle();
        QCOMPARE(count.paints, 1);

        const QString before = plainLine(d);
        d->Text1->setText(file("report.log"));
        QTRY_VERIFY(plainLine(d) != before);
        QTRY_VERIFY(count.paints > 1);
        settle();
        QCOMPARE(count.paints, 2);
    }

    void nextLine_followsTheDiskWithinAMinute_activeOrNot()
    {
        const QString input = file("report.log");
        frmDocument* idle = session(input);
        frmDocument* active = session(input);
        active->cmdActivate_Click();
        // Both windows share the missing input. The inactive line says only what would fail; the
        // active one adds it after its next-run text.
        QTRY_COMPARE(plainLine(idle), QStringLiteral("Not active \u2014 input file missing"));
        QVERIFY(plainLine(active).endsWith(QStringLiteral("\u2014 input file missing")));

        // The file comes back; at the next minute's tick both lines know it.
        test::writeFile(input, "x");
        env->clock.set({2003, 5, 14, 10, 4, 59});
        // Ticking the shared MinuteTicker by hand at 10:04:59, a second before the set minute,
        // refreshes every window's line without making the active one rename.
        MinuteTicker::shared().tick();
        QCOMPARE(plainLine(idle), QStringLiteral("Not active"));
        QCOMPARE(plainLine(active), QStringLiteral("Next: Wed 14 May 2003 10:05 AM \u2192 LOG030514.TXT"));
    }

    void renameNow_renamesWithTodaysDateAndCountsAsTheDaysRename()
    {
        const QString input = file("today.log");
        test::writeFile(input, "one");
        frmDocument* d = session(input);
        QSignalSpy reports(d, &frmDocument::renameReported);
        env->clock.set({2003, 5, 14, 9, 0, 0});

        // Rename Now at 9:00 renames with the day's date and reports once through renameReported.
        // It also counts as the day's rename in lastRename, so neither the 10:05 timer nor the
        // menu's Rename Now renames again that day.
        d->cmdRenameNow_Click();  // inactive sessions too
        const QString renamed = file("LOG030514.TXT");
        QVERIFY(QFile::exists(renamed));
        QCOMPARE(lastEntry(),
                 QStringLiteral(" 5/14/2003 9:00:00 AM ") + input + QStringLiteral(" has been renamed ") +
                     renamed);
        QCOMPARE(main->rtbHistory->icons().constLast(), int(IconInfo));
        QCOMPARE(d->lastRename(), (LocalDate{2003, 5, 14}));
        QCOMPARE(d->status().lastResult, QStringLiteral("renamed to LOG030514.TXT"));
        // lastTime drops the seconds.
        QCOMPARE(d->status().lastTime, QStringLiteral("Wed 14 May 2003 9:00 AM"));
        QCOMPARE(reports.size(), 1);

        // No second rename that day: not at the set minute, nor by Rename Now.
        test::writeFile(input, "two");
        d->cmdActivate_Click();
        env->clock.set({2003, 5, 14, 10, 5, 0});
        d->Timer1_Timer();
        QVERIFY(QFile::exists(input));
        d->mnuRenameNow->trigger();
        QVERIFY(QFile::exists(input));
        // The refusal names the session as File Stampel 1, along with the file it was renamed to.
        QCOMPARE(MessageBoxes::shown().back().text,
                 QStringLiteral("File Stampel 1 has renamed its file today already: ") + renamed);

        // The next day renames at the set minute, as ever.
        env->clock.set({2003, 5, 15, 10, 5, 0});
        // The next day's set minute still renames, giving the second report.
        d->Timer1_Timer();
        QVERIFY(QFile::exists(file("LOG030515.TXT")));
        QCOMPARE(reports.size(), 2);
    }

    void renameNow_neverReplacesAndMayBeTriedAgainAfterAFailure()
    {
        const QString input = file("today.log");
        test::writeFile(input, "new");
        test::writeFile(file("LOG030514.TXT"), "old");
        frmDocument* d = session(input);
        d->cmdRenameNow_Click();
        // With no clock set, the entry shows 10:04:30 on 14 May. The failure beeps once and is
        // kept as the last result.
        QCOMPARE(lastEntry(), QStringLiteral(" 5/14/2003 10:04:30 AM : Error: 58 : File already exists"));
        QCOMPARE(env->beeps, 1);
        QCOMPARE(d->status().lastResult, QStringLiteral("failed: File already exists (error 58)"));
        QVERIFY(d->status().lastFailed);

        // Put right (a counter added), it is tried again the same day.
        d->chkAddCounter->setChecked(true);
        // A failure does not count as the day's rename, so a second Rename Now that day runs and
        // takes -2, leaving the old file as it was.
        d->cmdRenameNow_Click();
        QCOMPARE(test::fileLines(file("LOG030514.TXT")), QStringList{QStringLiteral("old")});
        QCOMPARE(test::fileLines(file("LOG030514-2.TXT")), QStringList{QStringLiteral("new")});

        // Nothing to rename, or the clock set back before the last rename.
        d->Text1->clear();
        // An empty input is refused with a message box.
        d->cmdRenameNow_Click();
        QCOMPARE(MessageBoxes::shown().back().text, QStringLiteral("You forgot to select a file to rename!"));
        d->Text1->setText(input);
        test::writeFile(input, "later");
        env->clock.set({2003, 5, 13, 12, 0, 0});
        // The clock set to 13 May, before the last rename on 14 May, is refused with a message,
        // and the input stays.
        d->cmdRenameNow_Click();
        QVERIFY(MessageBoxes::shown().back().text.startsWith(QStringLiteral(
            "The computer's clock is set before the last rename of File Stampel 1 (2003-05-14)")));
        QVERIFY(QFile::exists(input));
    }

    void tick_data()
    {
        // Activated at 10:00 for 10:05 and ticked at 10:04:10; the next tick
        // comes at `tick`, after a sleep of the computer or not.
        QTest::addColumn<bool>("catchUp");
        QTest::addColumn<QTime>("tick");
        QTest::addColumn<bool>("slept");
        QTest::addColumn<QString>("expect");  // "", "on time", "caught up"
        // A tick in the minute, or a late one with no sleep, renames on time. After a sleep over
        // the minute, only catch-up renames. A clock moved past the minute without sleep counts as
        // caught up when catch-up is on, and a tick before the minute does nothing.
        QTest::newRow("in the minute") << false << QTime(10, 5, 0) << false << "on time";
        QTest::newRow("a late tick, time ran on") << false << QTime(10, 6, 20) << false << "on time";
        QTest::newRow("slept over it") << false << QTime(10, 40, 0) << true << "";
        QTest::newRow("slept over it, catching up") << true << QTime(10, 40, 0) << true << "caught up";
        QTest::newRow("clock set over it, catching up") << true << QTime(15, 0, 0) << false << "caught up";
        QTest::newRow("before it, catching up") << true << QTime(10, 4, 0) << false << "";
    }
    void tick()
    {
        QFETCH(bool, catchUp);
        QFETCH(QTime, tick);
        QFETCH(bool, slept);
        QFETCH(QString, expect);
        const QString input = file("today.log");
        test::writeFile(input, "x");
        env->clock.set({2003, 5, 14, 10, 0, 0});
        frmDocument* d = session(input, catchUp);
        d->cmdActivate_Click();
        // Activated at 10:00, then a tick at 10:04:10 that must not rename yet.
        env->clock.set({2003, 5, 14, 10, 4, 10});
        d->Timer1_Timer();
        QVERIFY(QFile::exists(input));

        if (slept)
            env->ticks.sleptMs += tick.msecsSinceStartOfDay() - QTime(10, 4, 10).msecsSinceStartOfDay();
        env->clock.set({2003, 5, 14, tick.hour(), tick.minute(), tick.second()});
        d->Timer1_Timer();

        // The input is gone exactly when a rename is expected.
        QCOMPARE(!QFile::exists(input), !expect.isEmpty());
        if (expect.isEmpty())
            return;
        // A caught-up rename carries " (caught up)" in both the entry and the last result.
        QVERIFY(lastEntry().endsWith(
            QStringLiteral("LOG030514.TXT") +
            (expect == QLatin1String("caught up") ? QStringLiteral(" (caught up)") : QString())));
        QCOMPARE(d->status().lastResult,
                 QStringLiteral("renamed to LOG030514.TXT") +
                     (expect == QLatin1String("caught up") ? QStringLiteral(" (caught up)") : QString()));
        QCOMPARE(d->lastRename(), (LocalDate{2003, 5, 14}));
    }

    void activate_afterTheMinute_catchesUpAtOnceOnlyWithCatchUp()
    {
        // Activation at 11:00 comes after the 10:05 minute. The session with catch-up renames
        // a.log to A030514.TXT at once; the one without keeps b.log and shows Thursday's run.
        env->clock.set({2003, 5, 14, 11, 0, 0});
        const QString a = file("a.log");
        const QString b = file("b.log");
        test::writeFile(a, "a");
        test::writeFile(b, "b");
        frmDocument* on = session(a, true);
        on->txtPreAmble->setText(QStringLiteral("A"));
        frmDocument* off = session(b, false);
        on->cmdActivate_Click();
        off->cmdActivate_Click();
        QVERIFY(!QFile::exists(a));
        QVERIFY(main->rtbHistory->lines().contains(QStringLiteral(" 5/14/2003 11:00:00 AM ") + a +
                                                   QStringLiteral(" has been renamed ") +
                                                   file("A030514.TXT") + QStringLiteral(" (caught up)")));
        QVERIFY(QFile::exists(b));
        QCOMPARE(off->status().next, QStringLiteral("Next: Thu 15 May 2003 10:05 AM \u2192 LOG030515.TXT"));
    }

    void startUp_catchesUpAtOnceAndTheDateIsSaved_data()
    {
        QTest::addColumn<QString>("catchUpKey");  // the line in the file, or none
        QTest::addColumn<bool>("renamed");
        QTest::newRow("CatchUp=1") << "CatchUp=1" << true;
        QTest::newRow("CatchUp=0") << "CatchUp=0" << false;
        // No key, as in files without one, behaves as CatchUp=0.
        QTest::newRow("no key, as older files") << "" << false;
    }
    void startUp_catchesUpAtOnceAndTheDateIsSaved()
    {
        QFETCH(QString, catchUpKey);
        QFETCH(bool, renamed);
        env->clock.set({2003, 5, 14, 11, 0, 0});
        const QString input = file("in.log");
        test::writeFile(input, "x");
        // A small settings file with CRLF lines and one session set to activate. It has no
        // extension key, and the expected new name ends in lowercase txt.
        QByteArray text =
            "[Stampel]\r\nNumSessions=1\r\nWindowState=0\r\n[Session1]\r\nInputFile=" + input.toUtf8() +
            "\r\nPreamble=P\r\nHour=9\r\nMin=05\r\nAmPm=0\r\nAutoActivate=1\r\n";
        if (!catchUpKey.isEmpty())
            text += catchUpKey.toUtf8() + "\r\n";
        test::writeFile(file("jobs.stj"), text);

        // Loading activates the session at 11:00, after its minute, so only CatchUp=1 renames at
        // start.
        main->Form_Load(file("jobs.stj"));
        frmDocument* d = main->sessionWindows().constFirst();
        QVERIFY(d->isActive());
        QCOMPARE(d->chkCatchUp->isChecked(), renamed);
        QCOMPARE(!QFile::exists(input), renamed);
        if (renamed)
            QCOMPARE(lastEntry(),
                     QStringLiteral(" 5/14/2003 11:00:00 AM ") + input +
                         QStringLiteral(" has been renamed ") + file("P030514.txt") +
                         QStringLiteral(" (caught up)"));
        // Neither loading nor the start-up rename marks the settings as changed.
        QVERIFY(!globals().SettingsChanged);

        main->saveprofilesettings(QString());
        const QStringList saved = test::fileLines(defaultSettingsFile());
        // Saving to the default settings file writes LastRename with the date, or empty when no
        // rename was made.
        QVERIFY(saved.contains(renamed ? QStringLiteral("LastRename=2003-05-14")
                                       : QStringLiteral("LastRename=")));
    }

    void newChoices_roundTripThroughASettingsFile()
    {
        // One session with Weekends, YYYYMMDD, a counter, catch-up off and lastRename 12 May, plus
        // a second window left as it opens, are saved and loaded back.
        frmDocument* d = session(QStringLiteral("/data/in.log"), false);
        test::choose(d->Combo1, 9);
        test::choose(d->cboDateFormat, 1);
        d->chkAddCounter->setChecked(true);
        d->setLastRename({2003, 5, 12});
        main->NewSessionWindow();  // left as it opens
        main->saveprofilesettings(file("jobs.stj"));
        const QStringList lines = test::fileLines(file("jobs.stj"));
        // The 13 lines from [Session1] are its header and settings. From the eighth on come six
        // keys in this order: Frequency=9 stands for Weekends, DateFormat=1 for YYYYMMDD and
        // OnCollision=1 for the counter.
        const QStringList first = lines.mid(lines.indexOf(QStringLiteral("[Session1]")), 13);
        QCOMPARE(first.mid(7),
                 (QStringList{QStringLiteral("Frequency=9"), QStringLiteral("AutoActivate=0"),
                              QStringLiteral("CatchUp=0"), QStringLiteral("LastRename=2003-05-12"),
                              QStringLiteral("DateFormat=1"), QStringLiteral("OnCollision=1")}));
        // The untouched window saves CatchUp=1, the new-window default.
        QVERIFY(lines.mid(lines.indexOf(QStringLiteral("[Session2]"))).contains(QStringLiteral("CatchUp=1")));

        main->getprofilesettings(file("jobs.stj"));
        const QList<frmDocument*> back = main->sessionWindows();
        // After loading there are two sessions. The second has the defaults: catch-up on, no
        // counter, date format 0 and no last rename.
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0]->Combo1->currentText(), QStringLiteral("Weekends"));
        QCOMPARE(back[0]->cboDateFormat->currentText(), QStringLiteral("YYYYMMDD"));
        QVERIFY(back[0]->chkAddCounter->isChecked());
        QVERIFY(!back[0]->chkCatchUp->isChecked());
        QCOMPARE(back[0]->lastRename(), (LocalDate{2003, 5, 12}));
        QVERIFY(back[1]->chkCatchUp->isChecked());
        QVERIFY(!back[1]->chkAddCounter->isChecked());
        QCOMPARE(back[1]->cboDateFormat->currentIndex(), 0);
        QVERIFY(back[1]->lastRename().isNull());
    }
};

QTEST_MAIN(SessionScheduleTest)
#include "test_session_schedule.moc"
