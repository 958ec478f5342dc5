// Settings files as the windows use them: writing the open sessions, reading
// them back into new windows, start-up and exit, the File commands and the
// save prompt of a closing session window.

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTest>

#include <sys/stat.h>

#include "history/entrytext.h"
#include "testsupport.h"

using namespace stampel;

// A Qt Test suite that drives the main window and its session windows through settings files:
// saving and loading, start-up and exit, the File menu, the Browse button and the save prompt of a
// closing window. Each test gets its own surroundings, temporary folder and main window from init,
// and cleanup tears them down. Dialogs and message boxes answer from scripts that the tests start.
// A dialog with no answer left in its script counts as cancelled.
class SettingsWindowsTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    // The window under test. It is made in init and deleted in cleanup, after every session window
    // has been closed.
    frmMain* main = nullptr;
    // Holds the files each test writes. Deleting it in cleanup removes them with the folder.
    QTemporaryDir* dir = nullptr;

    // Builds a path inside the temporary folder. The name is taken as Latin-1, so only plain ASCII
    // names are passed here.
    QString path(const char* name) const { return dir->filePath(QLatin1String(name)); }

    // Opens a new session window and fills it the way a user would. Hour, AM/PM and frequency are
    // picked by combo index through test::choose, while the minute is typed as edit text. The file
    // stores the hour's index, not its label: the load test shows index 6 coming back as "7".
    frmDocument* session(const QString& input, const QString& ext, const QString& preamble, int hour,
                         const QString& min, int ampm, int frequency)
    {
        frmDocument* d = main->NewSessionWindow();
        d->Text1->setText(input);
        d->Text2->setText(ext);
        d->txtPreAmble->setText(preamble);
        test::choose(d->cboHour, hour);
        d->cboMin->setEditText(min);
        test::choose(d->cboAmPm, ampm);
        test::choose(d->Combo1, frequency);
        return d;
    }

    // Builds the two sessions that exampleLines describes. Only the first is activated, which is
    // why its AutoActivate is 1 in the file and the second's is 0.
    void twoExampleSessions()
    {
        frmDocument* first = session(QStringLiteral("C:\\Export\\daily.txt"), QStringLiteral("csv"),
                                     QStringLiteral("EXP"), 6, QStringLiteral("30"), 1, 0);
        first->cmdActivate_Click();
        session(QStringLiteral("D:\\Logs\\server.log"), QStringLiteral("log"), QStringLiteral("SRV"), 11,
                QStringLiteral("05"), 0, 2);
    }

    // What saving twoExampleSessions must produce, with blank lines left out. The keys come in a
    // fixed order in each section. CatchUp, DateFormat and OnCollision are never set by the tests,
    // so they hold what a new window starts with.
    static QStringList exampleLines()
    {
        return {QStringLiteral("[Stampel]"),
                QStringLiteral("NumSessions=2"),
                QStringLiteral("WindowState=0"),
                QStringLiteral("[Session1]"),
                QStringLiteral("InputFile=C:\\Export\\daily.txt"),
                QStringLiteral("FileExtension=csv"),
                QStringLiteral("Preamble=EXP"),
                QStringLiteral("Hour=6"),
                QStringLiteral("Min=30"),
                QStringLiteral("AmPm=1"),
                QStringLiteral("Frequency=0"),
                QStringLiteral("AutoActivate=1"),
                QStringLiteral("CatchUp=1"),
                QStringLiteral("LastRename="),
                QStringLiteral("DateFormat=0"),
                QStringLiteral("OnCollision=0"),
                QStringLiteral("[Session2]"),
                QStringLiteral("InputFile=D:\\Logs\\server.log"),
                QStringLiteral("FileExtension=log"),
                QStringLiteral("Preamble=SRV"),
                QStringLiteral("Hour=11"),
                QStringLiteral("Min=05"),
                QStringLiteral("AmPm=0"),
                QStringLiteral("Frequency=2"),
                QStringLiteral("AutoActivate=0"),
                QStringLiteral("CatchUp=1"),
                QStringLiteral("LastRename="),
                QStringLiteral("DateFormat=0"),
                QStringLiteral("OnCollision=0")};
    }

    // Removing empty entries lets the comparisons ignore blank lines, so only the keys and their
    // order are checked.
    static QStringList withoutBlankLines(QStringList lines)
    {
        lines.removeAll(QString());
        return lines;
    }

private slots:
    // Runs before each test. The surroundings and the folder exist before the main window is
    // built.
    void init()
    {
        env = new test::Surroundings;
        dir = new QTemporaryDir;
        main = new frmMain;
    }
    // Runs after each test. It closes the session windows before deleting the main window, then
    // frees the folder and the surroundings in the reverse of init's order.
    void cleanup()
    {
        test::closeAllSessions(*main);
        delete main;
        delete dir;
        delete env;
    }

    void save_writesTheExampleFileLineForLine()
    {
        twoExampleSessions();
        main->saveprofilesettings(path("jobs.stj"));
        QCOMPARE(withoutBlankLines(test::fileLines(path("jobs.stj"))), exampleLines());
    }

    void load_opensTheExampleSessionsIdleAndMarksTheActiveOne()
    {
        twoExampleSessions();
        main->saveprofilesettings(path("jobs.stj"));
        // Resetting the counter makes the loaded windows number from 1 again, so the first one's
        // caption ends in 1.
        main->DocumentCount = 0;
        main->getprofilesettings(path("jobs.stj"));
        const QList<frmDocument*> docs = main->sessionWindows();
        QCOMPARE(docs.size(), 2);
        QCOMPARE(docs[0]->caption(), QStringLiteral("File Stampel 1"));
        QCOMPARE(docs[0]->Text1->text(), QStringLiteral("C:\\Export\\daily.txt"));
        QCOMPARE(docs[0]->cboHour->currentText(), QStringLiteral("7"));
        QCOMPARE(docs[0]->cboMin->currentText(), QStringLiteral("30"));
        // Hour index 6 with AM/PM index 1 comes back as "7" and "PM". The loader restores indexes,
        // not texts.
        QCOMPARE(docs[0]->cboAmPm->currentText(), QStringLiteral("PM"));
        QCOMPARE(docs[1]->Combo1->currentText(), QStringLiteral("Monday"));
        // The first session was saved active, yet loading leaves both windows idle. Loading only
        // records the marks in AutoActivateFlags.
        QVERIFY(!docs[0]->isActive());
        QVERIFY(!docs[1]->isActive());
        // Session 1's mark sits at index 1, so slot 0 and the slot after session 2 stay 0.
        QCOMPARE(main->AutoActivateFlags, std::vector<int>({0, 1, 0, 0}));
    }

    // A combo with nothing chosen (index -1) is written as Hour=-1. It reads back as no selection
    // with empty text, not as an error.
    void hourMinusOne_roundTrips()
    {
        frmDocument* d = main->NewSessionWindow();
        test::choose(d->cboHour, -1);
        main->saveprofilesettings(path("a.stj"));
        QVERIFY(test::fileLines(path("a.stj")).contains(QStringLiteral("Hour=-1")));
        main->getprofilesettings(path("a.stj"));
        frmDocument* back = main->sessionWindows().constFirst();
        QCOMPARE(back->cboHour->currentIndex(), -1);
        QCOMPARE(back->cboHour->currentText(), QString());
    }

    // Typed hour text is matched to a combo item before saving. "07" is stored as index 6. "13"
    // matches no item and is stored as -1.
    void typedHour_isStoredAsTheHourItMeans()
    {
        frmDocument* d = main->NewSessionWindow();
        d->cboHour->setEditText(QStringLiteral("07"));
        frmDocument* other = main->NewSessionWindow();
        other->cboHour->setEditText(QStringLiteral("13"));
        main->saveprofilesettings(path("typed.stj"));
        const QStringList lines = test::fileLines(path("typed.stj"));
        QCOMPARE(lines.filter(QStringLiteral("Hour=")),
                 QStringList({QStringLiteral("Hour=6"), QStringLiteral("Hour=-1")}));
    }

    // Hour=12 in session 2 is refused with error 380, and reading stops there. Session 1 opens,
    // session 2 opens with the fields read before the hour, and session 3 is never opened.
    void badHour_stopsTheReaderPartWay()
    {
        test::writeFile(path("bad.stj"),
                        "[Stampel]\r\nNumSessions=3\r\n[Session1]\r\nInputFile=/a\r\n"
                        "[Session2]\r\nInputFile=/b\r\nFileExtension=dat\r\nPreamble=P\r\nHour=12\r\n"
                        "[Session3]\r\nInputFile=/c\r\n");
        main->getprofilesettings(path("bad.stj"));
        const QList<frmDocument*> docs = main->sessionWindows();
        QCOMPARE(docs.size(), 2);
        QCOMPARE(docs[1]->Text1->text(), QStringLiteral("/b"));
        QCOMPARE(docs[1]->Text2->text(), QStringLiteral("dat"));
        QCOMPARE(docs[1]->txtPreAmble->text(), QStringLiteral("P"));
        // The refused hour leaves the combo showing its placeholder text "Hour".
        QCOMPARE(docs[1]->cboHour->currentText(), QStringLiteral("Hour"));
        // The error entry is second to last. The last entry reports that the file was copied to
        // the same name with ".broken" added.
        const QStringList history = test::historyLines(*main);
        QCOMPARE(
            history.at(history.size() - 2),
            QStringLiteral(" 5/14/2003 10:04:30 AM : Error loading Settings: 380 : Invalid property value"));
        // The sessions no window shows survive the next save in a copy.
        QCOMPARE(history.constLast(),
                 QStringLiteral(" 5/14/2003 10:04:30 AM : A copy of ") + path("bad.stj") +
                     QStringLiteral(" was kept as ") + path("bad.stj.broken"));
        // Saving over bad.stj leaves the copy untouched. It still holds session 3 and the refused
        // Hour=12, which no window ever showed.
        main->saveprofilesettings(path("bad.stj"));
        QVERIFY(test::fileLines(path("bad.stj.broken")).contains(QStringLiteral("[Session3]")));
        QVERIFY(test::fileLines(path("bad.stj.broken")).contains(QStringLiteral("Hour=12")));
    }

    void readOnlyFile_givesTheSavingEntryAndKeepsTheFile()
    {
        // A file nobody may write is refused, to root as well.
        test::writeFile(path("ro.stj"), "[Stampel]\r\nNumSessions=0\r\n");
        // Read-only for owner, group and others alike.
        QFile::setPermissions(path("ro.stj"),
                              QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        main->NewSessionWindow();
        // The save fails with error 70 and the file keeps its two original lines, so a refused
        // save leaves the old settings in place.
        main->saveprofilesettings(path("ro.stj"));
        QVERIFY(test::historyLines(*main).constLast().contains(
            QStringLiteral(" : Error Saving Settings: 70 : ")));
        QCOMPARE(test::fileLines(path("ro.stj")),
                 QStringList({QStringLiteral("[Stampel]"), QStringLiteral("NumSessions=0")}));
    }

    void readOnlyPlace_givesTheSavingEntry()
    {
        // /proc refuses new files even to root.
        main->NewSessionWindow();
        main->saveprofilesettings(QStringLiteral("/proc/stampel-test.stj"));
        QVERIFY(test::historyLines(*main).constLast().contains(QStringLiteral(" : Error Saving Settings: ")));
        // A failed save's history entry also carries the error icon.
        QCOMPARE(main->rtbHistory->icons().constLast(), int(IconError));
    }

    // Saving into a folder that does not exist gives error 76. The folder is not created.
    void missingFolder_givesTheSavingEntry()
    {
        main->NewSessionWindow();
        main->saveprofilesettings(path("no-such-folder/x.stj"));
        QCOMPARE(test::historyLines(*main).constLast(),
                 QStringLiteral(" 5/14/2003 10:04:30 AM : Error Saving Settings: 76 : Path not found"));
    }

    // An empty path to Form_Load, with no default file in the test home, still opens one blank
    // session. It logs only the start entry and leaves SettingsChanged clear.
    void startup_missingDefaultFile_opensOneEmptySession()
    {
        main->Form_Load(QString());
        QCOMPARE(main->sessionWindows().size(), 1);
        QCOMPARE(test::historyLines(*main).size(), 1);  // the start entry alone
        QVERIFY(!globals().SettingsChanged);
    }

    void startup_activatesTheMarkedSessions()
    {
        test::writeFile(path("three.stj"),
                        "[Stampel]\r\nNumSessions=3\r\n"
                        "[Session1]\r\nInputFile=/a\r\nHour=1\r\nMin=05\r\nAutoActivate=1\r\n"
                        "[Session2]\r\nInputFile=/b\r\nHour=1\r\nMin=05\r\nAutoActivate=1\r\n"
                        "[Session3]\r\nInputFile=/c\r\nHour=1\r\nMin=10\r\nAutoActivate=1\r\n");
        // Session 2 is marked with something other than 1.
        QFile f(path("three.stj"));
        // The file is rewritten in place: read all of it, cut it to zero length with resize, then
        // write the changed text back.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray text = f.readAll();
        // Only session 2's mark becomes "yes". Sessions 1 and 3 keep the value 1, and only those
        // two are activated.
        text.replace("InputFile=/b\r\nHour=1\r\nMin=05\r\nAutoActivate=1",
                     "InputFile=/b\r\nHour=1\r\nMin=05\r\nAutoActivate=yes");
        f.resize(0);
        f.write(text);
        f.close();

        main->Form_Load(path("three.stj"));
        const QList<frmDocument*> docs = main->sessionWindows();
        QCOMPARE(docs.size(), 3);
        QVERIFY(docs[0]->isActive());
        QVERIFY(!docs[1]->isActive());
        QVERIFY(docs[2]->isActive());
        // Activating sessions at start-up is not an edit, so SettingsChanged stays clear.
        QVERIFY(!globals().SettingsChanged);
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel"));  // start-up names no file
    }

    void exit_writesTheDefaultFileWithTheActiveSessions()
    {
        twoExampleSessions();
        main->saveprofilesettings(path("other.stj"));
        // Clearing the flag means close asks no question before exiting.
        globals().SettingsChanged = false;
        main->close();
        // On exit the sessions are written to default.stj in the surroundings' home folder, with
        // the same lines as a normal save. All windows are gone afterwards.
        const QStringList lines = test::fileLines(env->home.filePath(QStringLiteral("default.stj")));
        QCOMPARE(withoutBlankLines(lines), exampleLines());
        QVERIFY(main->sessionWindows().isEmpty());
    }

    void openCancelled_forgetsTheFileAndRestartsNumbering()
    {
        main->NewSessionWindow();
        main->NewSessionWindow();
        globals().CurrentSettingsFile = path("old.stj");
        main->mnuFileOpen_Click();  // the script answers "cancelled"
        // Cancelling Open forgets the current file and resets the window counter, but keeps the
        // open windows. The next new window is numbered 1 again.
        QCOMPARE(globals().CurrentSettingsFile, QString());
        QCOMPARE(main->DocumentCount, 0);
        QCOMPARE(main->sessionWindows().size(), 2);
        QCOMPARE(main->NewSessionWindow()->caption(), QStringLiteral("File Stampel 1"));
        const auto& request = clsFileOpenSave::requests().front();
        QCOMPARE(request.title, QStringLiteral("Open Settings File"));
        // The Open dialog proposes the current settings file as its starting name.
        QCOMPARE(request.fileName, path("old.stj"));
        QCOMPARE(request.flags, 0x1004);
    }

    void open_thenSave_writesWithoutADialog()
    {
        twoExampleSessions();
        main->saveprofilesettings(path("night.stj"));
        globals().SettingsChanged = false;  // nothing to ask about when the windows close
        clsFileOpenSave::startScript({DialogAnswer(true, path("night.stj"))});
        main->mnuFileOpen_Click();
        // The caption names only the file, not its folder.
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel - night.stj"));
        // A chosen file is named as the platform names it (backslashes on Windows).
        QCOMPARE(globals().CurrentSettingsFile, QDir::toNativeSeparators(path("night.stj")));
        QVERIFY(!globals().SettingsChanged);
        QVERIFY(!main->sessionWindows().constFirst()->isActive());  // Open activates nothing

        // Changing a field marks the settings changed. Save then writes to the current file
        // without a dialog and clears the mark.
        main->sessionWindows().constFirst()->txtPreAmble->setText(QStringLiteral("NEW"));
        main->mnuFileSave_Click();
        QCOMPARE(clsFileOpenSave::requests().size(), size_t(1));  // only the Open dialog
        QVERIFY(test::fileLines(path("night.stj")).contains(QStringLiteral("Preamble=NEW")));
        QVERIFY(!globals().SettingsChanged);
    }

    void saveAs_withoutWindows_showsNoDialog()
    {
        // With no session windows, Save As returns before any dialog is shown.
        main->mnuFileSaveAs_Click();
        QVERIFY(clsFileOpenSave::requests().empty());
    }

    void save_withNoFile_asksForANameAndAddsTheExtension()
    {
        main->NewSessionWindow();
        globals().SettingsChanged = true;
        // The answer has no extension. The caption and the file on disk both get the dialog's
        // default extension "Stj", with that capital letter.
        clsFileOpenSave::startScript({DialogAnswer(true, path("night"))});
        main->mnuFileSave_Click();
        const auto& request = clsFileOpenSave::requests().front();
        QCOMPARE(request.title, QStringLiteral("Save your settings"));
        QCOMPARE(request.defaultExt, QStringLiteral("Stj"));
        QCOMPARE(request.flags, 0x6);
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel - night.Stj"));
        QVERIFY(QFile::exists(path("night.Stj")));
        QVERIFY(!globals().SettingsChanged);
    }

    void save_cancelled_keepsTheEditsUnsaved()
    {
        main->NewSessionWindow()->Text1->setText(QStringLiteral("/x"));
        // No answer is scripted, so the dialog is cancelled. The edit stays unsaved and the
        // caption still names no file.
        main->mnuFileSave_Click();
        QVERIFY(globals().SettingsChanged);
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel"));
    }

    // A save that fails leaves the edits unsaved, whichever way it was asked
    // for: the close prompt still asks, and the edit is not lost unasked.
    // The file is named in a folder that does not exist.
    void failedSave_keepsTheEditsUnsaved_data()
    {
        // Each row fails the save a different way; the same checks then run for every row.
        QTest::addColumn<QString>("how");
        QTest::newRow("File Save") << "save";
        QTest::newRow("File Save As") << "saveAs";
        QTest::newRow("close prompt, file named") << "prompt";
        QTest::newRow("close prompt, name chosen") << "promptSaveAs";
    }
    void failedSave_keepsTheEditsUnsaved()
    {
        QFETCH(QString, how);
        const QString nowhere = path("no-such-folder/jobs.stj");
        frmDocument* first = main->NewSessionWindow();
        main->NewSessionWindow();
        first->Text1->setText(QStringLiteral("/edited"));
        // A current file and a caption that names it make Save and the close prompt write straight
        // to the bad path, without a dialog.
        globals().CurrentSettingsFile = nowhere;
        main->setMainCaption(QStringLiteral("Stampel - jobs.stj"));
        if (how == QLatin1String("save")) {
            main->mnuFileSave_Click();
        } else if (how == QLatin1String("saveAs")) {
            clsFileOpenSave::startScript({DialogAnswer(true, nowhere)});
            main->mnuFileSaveAs_Click();
        } else {
            // With the caption reset to name no file, answering Yes at the prompt goes through the
            // save dialog, which is scripted to the same bad path.
            if (how == QLatin1String("promptSaveAs")) {
                main->setMainCaption(QStringLiteral("Stampel"));
                clsFileOpenSave::startScript({DialogAnswer(true, nowhere)});
            }
            // Yes to "save the changes?" when the first window closes.
            MessageBoxes::startScript({QMessageBox::Yes});
            main->closeSessionWindow(first);
        }
        // Every row ends with the missing-folder error as the last history entry, and the edits
        // still count as unsaved.
        QVERIFY(test::historyLines(*main).constLast().endsWith(QStringLiteral(": 76 : Path not found")));
        QVERIFY(globals().SettingsChanged);

        // The next window to close still asks.
        MessageBoxes::startScript({QMessageBox::No});
        main->closeSessionWindow(main->sessionWindows().constLast());
        // One box here shows the second close did ask. For the prompt rows this also means
        // startScript begins a fresh record of shown boxes.
        QCOMPARE(MessageBoxes::shown().size(), size_t(1));
    }

    // Once a settings file lives in a folder whose path is longer than the
    // 260 characters of old Windows dialogs, the dialogs still show, and
    // propose it.
    void longFolder_dialogsStillShowAndProposeIt()
    {
        // Adds 60-character folder names until the path is longer than 300 characters. A
        // 40-character temp path grows 101, 162, 223, 284, then stops at 345 after five names.
        QString folder = dir->path();
        while (folder.size() <= 300)
            folder += QLatin1Char('/') + QString(60, u'f');
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/jobs.stj");
        main->NewSessionWindow()->Text1->setText(QStringLiteral("/edited"));
        // Three answers, used in order by the first Save As, the second Save As and Open.
        clsFileOpenSave::startScript(
            {DialogAnswer(true, file), DialogAnswer(true, file), DialogAnswer(true, file)});
        main->mnuFileSaveAs_Click();
        QVERIFY(test::fileLines(file).contains(QStringLiteral("InputFile=/edited")));
        main->mnuFileSaveAs_Click();
        main->mnuFileOpen_Click();

        const auto& requests = clsFileOpenSave::requests();
        QCOMPARE(requests.size(), size_t(3));
        const QString chosen = QDir::toNativeSeparators(file);  // as the platform names it
        // The second and third dialogs propose the long file, written with the platform's
        // separators.
        QCOMPARE(requests[1].fileName, chosen);
        QCOMPARE(requests[2].fileName, chosen);
        QCOMPARE(globals().CurrentSettingsFile, chosen);
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel - jobs.stj"));
        // No history entry reports an error, so every save and load of the long path succeeded.
        for (const QString& line : test::historyLines(*main))
            QVERIFY2(!line.contains(QStringLiteral(" : Error")), qPrintable(line));
    }

    // The activation at start-up checks the time as the Activate button does.
    void startup_activatesOnlyAWholeTime()
    {
        // Session 1 has no hour, so it gets "You forgot to set the time!". Session 2's minute 61
        // is not a time. Session 3's one-digit minute "5" is accepted.
        test::writeFile(path("times.stj"),
                        "[Stampel]\r\nNumSessions=3\r\n"
                        "[Session1]\r\nInputFile=/a\r\nHour=-1\r\nMin=05\r\nAutoActivate=1\r\n"
                        "[Session2]\r\nInputFile=/b\r\nHour=1\r\nMin=61\r\nAutoActivate=1\r\n"
                        "[Session3]\r\nInputFile=/c\r\nHour=1\r\nMin=5\r\nAutoActivate=1\r\n");
        main->Form_Load(path("times.stj"));
        const QList<frmDocument*> docs = main->sessionWindows();
        QCOMPARE(docs.size(), 3);
        QVERIFY(!docs[0]->isActive());
        QVERIFY(!docs[1]->isActive());
        QVERIFY(docs[2]->isActive());
        // One box for each refused session, in the order of the sessions.
        QCOMPARE(MessageBoxes::shown().size(), size_t(2));
        QCOMPARE(MessageBoxes::shown()[0].text, QStringLiteral("You forgot to set the time!"));
        QVERIFY(MessageBoxes::shown()[1].text.startsWith(QStringLiteral("That is not a time!")));
    }

    // A value ends at a NUL, as the Windows functions read it: the window shows
    // the path the rename uses, and the rename moves that file.
    void valueWithNul_showsAndRenamesThePathItEndsAt()
    {
        test::writeFile(path("a"), "x");
        test::writeFile(path("a b.txt"), "y");
        QByteArray file = "[Stampel]\r\nNumSessions=1\r\n[Session1]\r\nInputFile=";
        // The value is the path of "a", then a NUL, then "b.txt". A reader that kept the whole
        // value would point at a name ending in "a\0b.txt".
        file += path("a").toUtf8() + QByteArray("\0b.txt", 6);
        file += "\r\nHour=9\r\nMin=05\r\nAutoActivate=1\r\n";
        // (Not "nul.stj": Windows takes that name for its NUL device.)
        test::writeFile(path("cut.stj"), file);
        main->Form_Load(path("cut.stj"));
        QCOMPARE(main->sessionWindows().size(), 1);
        frmDocument* d = main->sessionWindows().constFirst();
        QCOMPARE(d->Text1->text(), path("a"));
        QVERIFY(d->isActive());
        // Setting the clock and firing the timer by hand performs the scheduled rename at once.
        env->clock.set({2003, 5, 14, 10, 5, 0});
        d->Timer1_Timer();
        QCOMPARE(test::historyLines(*main).constLast(),
                 QStringLiteral(" 5/14/2003 10:05:00 AM ") + path("a") +
                     QStringLiteral(" has been renamed ") + path("030514.txt"));
        // "a b.txt" still exists. The NUL was neither kept as a space nor used to reach that file.
        QVERIFY(QFile::exists(path("a b.txt")));
    }

    // Files the reader refuses or cuts short: an entry with a familiar number
    // or what was skipped, and no hang.
    void unusualFiles_giveAnEntryAndNeverBlock()
    {
#ifndef Q_OS_WIN  // a FIFO: Windows has none in its file system
        // A FIFO with no writer. Loading it must fail with error 75 rather than wait, and it
        // leaves no ".broken" copy.
        QVERIFY(::mkfifo(QFile::encodeName(path("pipe.stj")).constData(), 0600) == 0);
        main->getprofilesettings(path("pipe.stj"));
        QCOMPARE(
            test::historyLines(*main).constLast(),
            QStringLiteral(" 5/14/2003 10:04:30 AM : Error loading Settings: 75 : Path/File access error"));
        QVERIFY(!QFile::exists(path("pipe.stj.broken")));
#endif

        // No CR LF after the count and no session sections. One window opens, and the history says
        // how many empty sessions were skipped.
        test::writeFile(path("count.stj"), "[Stampel]\r\nNumSessions=32766");
        main->getprofilesettings(path("count.stj"));
        QCOMPARE(main->sessionWindows().size(), 1);
        QVERIFY(test::historyLines(*main).constLast().contains(
            QStringLiteral("32766 empty sessions were not opened")));
    }

    void closingThreeEditedWindows_promptsOnce()
    {
        for (int i = 0; i < 3; ++i)
            main->NewSessionWindow();
        // Only the first window is edited, yet the prompt names window 3. The newest window is
        // active, so Close takes it first.
        main->sessionWindows().constFirst()->Text1->setText(QStringLiteral("/edited"));
        // Answering No drops the edits, which clears SettingsChanged, so the two later closes ask
        // nothing.
        MessageBoxes::startScript({QMessageBox::No});
        while (!main->sessionWindows().isEmpty())
            main->mnuFileClose_Click();
        QCOMPARE(MessageBoxes::shown().size(), size_t(1));
        QCOMPARE(MessageBoxes::shown().front().text,
                 QStringLiteral("Do you want to save the changes you made to File Stampel 3?"));
        QCOMPARE(MessageBoxes::shown().front().icon, QMessageBox::Question);
        QVERIFY(!globals().SettingsChanged);
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel"));
    }

    void exit_asksTheActiveWindowFirst_thenTheNextOnesRoundToTheFirst()
    {
        main->show();
        QList<frmDocument*> docs;
        for (int i = 0; i < 4; ++i)
            docs << main->NewSessionWindow();
        // Window 2 is made active, and the edit goes into window 4.
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(docs[1]->parentWidget()));
        docs[3]->Text1->setText(QStringLiteral("/edited"));
        // Yes, and then the Save As dialog cancelled: the edits stay unsaved,
        // and each window in turn asks again.
        MessageBoxes::startScript();
        clsFileOpenSave::startScript();
        main->close();
        QStringList asked;
        for (const MessageBoxRequest& r : MessageBoxes::shown())
            asked << r.text.section(QLatin1Char(' '), -1);
        // Exit asks the active window first and then goes round: 2, 3, 4, and last 1. After each
        // cancelled Save As the edits stay unsaved, so every window asks.
        QCOMPARE(asked,
                 QStringList({QStringLiteral("2?"), QStringLiteral("3?"), QStringLiteral("4?"),
                              QStringLiteral("1?")}));
        QVERIFY(main->sessionWindows().isEmpty());
    }

    void closingWithYes_andNoFile_savesWhereTheUserSays_orNowhereOnCancel()
    {
        main->NewSessionWindow()->Text1->setText(QStringLiteral("/edited"));
        // The caption names a file but CurrentSettingsFile does not. Yes therefore opens the save
        // dialog, whose script is empty, so it is cancelled.
        main->setMainCaption(QStringLiteral("Stampel - kept.stj"));
        MessageBoxes::startScript({QMessageBox::Yes});
        main->mnuFileClose_Click();  // the save dialog is cancelled
        QVERIFY(globals().SettingsChanged);
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel"));  // Close itself resets it

        main->NewSessionWindow()->Text1->setText(QStringLiteral("/second"));
        MessageBoxes::startScript({QMessageBox::Yes});
        // With a name chosen, the prompt's save writes there and clears SettingsChanged.
        clsFileOpenSave::startScript({DialogAnswer(true, path("chosen.stj"))});
        main->mnuFileClose_Click();
        QVERIFY(!globals().SettingsChanged);
        QVERIFY(test::fileLines(path("chosen.stj")).contains(QStringLiteral("InputFile=/second")));
    }

    void openWithUnsavedEdits_savesToThePreviousFileNeverTheOneOpened()
    {
        // Two files: the current one, and the one about to be opened.
        twoExampleSessions();
        main->saveprofilesettings(path("next.stj"));
        QFile next(path("next.stj"));
        QVERIFY(next.open(QIODevice::ReadOnly));
        // Keeps next.stj's bytes, to prove later that opening it never writes to it.
        const QByteArray nextBefore = next.readAll();
        next.close();

        test::closeAllSessions(*main);
        main->NewSessionWindow()->Text1->setText(QStringLiteral("/unsaved"));
        globals().CurrentSettingsFile = path("current.stj");
        main->setMainCaption(QStringLiteral("Stampel - current.stj"));
        // Yes at the unsaved-edits prompt saves to current.stj first, then Open loads next.stj.
        MessageBoxes::startScript({QMessageBox::Yes});
        clsFileOpenSave::startScript({DialogAnswer(true, path("next.stj"))});
        main->mnuFileOpen_Click();

        QVERIFY(test::fileLines(path("current.stj")).contains(QStringLiteral("InputFile=/unsaved")));
        QVERIFY(next.open(QIODevice::ReadOnly));
        QCOMPARE(next.readAll(), nextBefore);
        // The edited window is replaced by next.stj's two sessions, and the caption names the
        // opened file.
        QCOMPARE(main->sessionWindows().size(), 2);
        QCOMPARE(main->windowTitle(), QStringLiteral("Stampel - next.stj"));
    }

    void browse_setsTheInputFileOrLeavesItOnCancel()
    {
        frmDocument* d = main->NewSessionWindow();
        d->Text1->setText(QStringLiteral("/before"));
        globals().SettingsChanged = false;
        globals().CurrentSettingsFile = path("current.stj");
        // Cancelled because no answer is scripted: the field and SettingsChanged stay as they
        // were.
        d->cmdInput_Click();  // cancelled
        QCOMPARE(d->Text1->text(), QStringLiteral("/before"));
        QVERIFY(!globals().SettingsChanged);

        test::writeFile(path("in.log"), "x");
        clsFileOpenSave::startScript({DialogAnswer(true, path("in.log"))});
        d->cmdInput_Click();
        // A chosen input file is shown with the platform's separators. It marks the settings
        // changed but leaves CurrentSettingsFile alone.
        QCOMPARE(d->Text1->text(), QDir::toNativeSeparators(path("in.log")));
        QVERIFY(globals().SettingsChanged);
        QCOMPARE(globals().CurrentSettingsFile, path("current.stj"));
        const auto& request = clsFileOpenSave::requests().front();
        QCOMPARE(request.title, QStringLiteral("Select File to Rename"));
        QCOMPARE(request.flags, 0x1004);
    }
};

// Builds the application object and runs each private slot as a test. The moc output is included
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(SettingsWindowsTest)
#include "test_settings_windows.moc"
