// The session window's Check and Undo the last rename, the history pane's
// "Undo this rename", and the entry of renames missed while the program was
// not running (at start-up) or the computer slept (at the next tick).

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

#include "dialogs/urlopener.h"
#include "history/historypane.h"
#include "testsupport.h"

using namespace stampel;

class LastRunAndUndoTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;
    QTemporaryDir* dir = nullptr;
    QList<QUrl> opened;

    QString file(const char* name) const { return dir->filePath(QLatin1String(name)); }
    QString lastEntry() const { return main->rtbHistory->lines().constLast(); }

    // A session on `input` set for 10:05 AM daily, preamble LOG, extension TXT.
    frmDocument* session(const QString& input, bool catchUp = true)
    {
        frmDocument* d = main->NewSessionWindow();
        d->Text1->setText(input);
        d->txtPreAmble->setText(QStringLiteral("LOG"));
        d->Text2->setText(QStringLiteral("TXT"));
        test::choose(d->cboHour, 9);
        d->cboMin->setEditText(QStringLiteral("05"));
        d->chkCatchUp->setChecked(catchUp);
        return d;
    }

    // The right-click menu of history entry `n` (0 the first), as the pane
    // makes it for a click on that entry; null when there is no such entry.
    QMenu* entryMenu(int n)
    {
        HistoryPane* pane = main->rtbHistory;
        const QTextBlock block = pane->document()->findBlockByNumber(n);
        if (!block.isValid())
            return nullptr;
        // Laid out as shown, so that the entry has its place.
        if (!main->isVisible()) {
            main->show();
            if (!QTest::qWaitForWindowExposed(main))
                return nullptr;
        }
        QTextCursor c(block);
        c.movePosition(QTextCursor::EndOfBlock);
        pane->setTextCursor(c);
        pane->ensureCursorVisible();
        return pane->createEntryMenu(pane->cursorRect(c).center());
    }

    QAction* undoAction(QMenu* menu)
    {
        return menu->findChild<QAction*>(QStringLiteral("mnuUndoThisRename"));
    }

private slots:
    void init()
    {
        env = new test::Surroundings;
        main = new frmMain;
        dir = new QTemporaryDir;
        opened.clear();
        setUrlOpener([this](const QUrl& url) { opened.append(url); });
    }
    void cleanup()
    {
        setUrlOpener({});
        main->hide();
        test::closeAllSessions(*main);
        delete main;
        delete dir;
        delete env;
    }

    void historyMenu_undoesTheRenameOfItsEntry_onlyThatOne_andNotTwice()
    {
        const QString input = file("report.log");
        test::writeFile(input, "day one");
        frmDocument* d = session(input);
        d->cmdActivate_Click();
        d->cmdRenameNow_Click();
        const QString renamed = file("LOG030514.TXT");
        QVERIFY(QFile::exists(renamed));
        const int renameEntry = main->rtbHistory->lines().size() - 1;
        QCOMPARE(renameEntry, 1);
        QVERIFY(main->rtbHistory->tags().constLast().startsWith(QStringLiteral("rename:")));

        // An entry that reports no rename (the activation) offers no undo.
        std::unique_ptr<QMenu> plain(entryMenu(0));
        QVERIFY(plain);
        QVERIFY(!undoAction(plain.get()));

        std::unique_ptr<QMenu> menu(entryMenu(renameEntry));
        QVERIFY(menu);
        QAction* undo = undoAction(menu.get());
        QVERIFY(undo);
        QCOMPARE(menu->actions().constFirst(), undo);  // the entry's own command first
        QCOMPARE(undo->text(), QStringLiteral("&Undo this rename"));
        undo->trigger();
        QCOMPARE(test::fileLines(input), QStringList{QStringLiteral("day one")});
        QVERIFY(!QFile::exists(renamed));
        QCOMPARE(lastEntry(),
                 QStringLiteral(" 5/14/2003 10:04:30 AM : Undone: ") + renamed +
                     QStringLiteral(" has been renamed back to ") + input);
        QCOMPARE(main->rtbHistory->icons().constLast(), int(IconInfo));
        // Undo does not give the day back: LastRename stays, and neither the
        // set minute nor a catch-up renames the file again that day.
        QCOMPARE(d->lastRename(), (LocalDate{2003, 5, 14}));
        env->clock.set({2003, 5, 14, 10, 5, 0});
        d->Timer1_Timer();
        env->clock.set({2003, 5, 14, 10, 6, 0});
        d->Timer1_Timer();
        QVERIFY(QFile::exists(input));

        // The second time it says why not.
        menu.reset(entryMenu(renameEntry));
        undoAction(menu.get())->trigger();
        QVERIFY(lastEntry().contains(QStringLiteral("was not undone: it was undone already")));
        QCOMPARE(main->rtbHistory->icons().constLast(), int(IconError));
        QVERIFY(MessageBoxes::shown().back().text.contains(QStringLiteral("undone already")));
    }

    void undo_refusedForANewInputFile_offersItsFolder_andCanBeTriedAgain()
    {
        const QString input = file("report.log");
        test::writeFile(input, "day one");
        frmDocument* d = session(input);
        d->cmdRenameNow_Click();
        const int renameEntry = main->rtbHistory->lines().size() - 1;
        test::writeFile(input, "day two");  // the writer's new input file

        MessageBoxes::startScript({QMessageBox::Open});
        d->mnuUndoLast->trigger();
        QCOMPARE(test::fileLines(input), QStringList{QStringLiteral("day two")});
        const MessageBoxRequest& box = MessageBoxes::shown().back();
        QVERIFY(box.text.contains(QStringLiteral("exists again: a new input file has been written since")));
        QCOMPARE(box.buttonTexts.value(QMessageBox::Open), QStringLiteral("Show in folder"));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(dir->path())});
        QVERIFY(lastEntry().contains(QStringLiteral(" : Error: the rename of ") + input));

        // The failed undo's own entry offers it again; once the name is free, it goes.
        QFile::rename(input, file("kept.log"));
        std::unique_ptr<QMenu> menu(entryMenu(main->rtbHistory->lines().size() - 1));
        QVERIFY(undoAction(menu.get()));
        undoAction(menu.get())->trigger();
        QCOMPARE(test::fileLines(input), QStringList{QStringLiteral("day one")});
        QVERIFY(lastEntry().contains(QStringLiteral(" : Undone: ")));
        // The rename's own entry knows it is done now.
        menu.reset(entryMenu(renameEntry));
        undoAction(menu.get())->trigger();
        QVERIFY(lastEntry().contains(QStringLiteral("undone already")));

        // Nothing left to undo of this file.
        QFile::remove(file("kept.log"));
        d->Text1->setText(file("other.log"));
        d->mnuUndoLast->trigger();
        QCOMPARE(MessageBoxes::shown().back().text,
                 QStringLiteral("There is no rename of ") + file("other.log") + QStringLiteral(" to undo."));
    }

    void check_listsEveryFindingOrSaysOk()
    {
        const QString input = file("report.log");
        test::writeFile(input, "x");
        frmDocument* d = session(input);
        d->cmdCheck->click();
        QCOMPARE(MessageBoxes::shown().back().text,
                 QStringLiteral("File Stampel 1: ok. Nothing found that would make the next rename fail."));
        QCOMPARE(MessageBoxes::shown().back().title, QStringLiteral("Check File Stampel 1"));

        test::writeFile(file("LOG030514.TXT"), "taken");
        d->Text2->setText(QStringLiteral("TXT"));
        QFile::remove(input);
        d->mnuCheck->trigger();
        QCOMPARE(MessageBoxes::shown().back().text,
                 QStringLiteral("File Stampel 1: the next rename could fail:\n\u2022 input file missing: ") +
                     input + QStringLiteral("\n\u2022 new name already taken: ") + file("LOG030514.TXT"));
        QCOMPARE(MessageBoxes::shown().back().icon, QMessageBox::Warning);
    }

    void startUp_reportsTheRenamesMissedSinceTheLastRun_inOneEntry()
    {
        // Last renamed on Sunday; started on Wednesday after the minute.
        env->clock.set({2003, 5, 14, 11, 0, 0});
        const QString input = file("in.log");
        test::writeFile(input, "x");
        const QByteArray text =
            "[Stampel]\r\nNumSessions=2\r\nWindowState=0\r\n[Session1]\r\nInputFile=" + input.toUtf8() +
            "\r\nPreamble=P\r\nHour=9\r\nMin=05\r\nAmPm=0\r\nAutoActivate=1\r\nCatchUp=1\r\n"
            "LastRename=2003-05-11\r\nLastRun=2003-05-11 10:05\r\nLastResult=renamed to P030511.txt\r\n"
            "[Session2]\r\nInputFile=/nowhere/x.log\r\nHour=9\r\nMin=05\r\nAutoActivate=0\r\n"
            "LastRun=2003-05-01 10:05\r\nLastResult=renamed to x\r\n";
        test::writeFile(file("jobs.stj"), text);

        main->Form_Load(file("jobs.stj"));
        const QStringList lines = test::historyLines(*main);
        const QString missed = QStringLiteral(
            " 5/14/2003 11:00:00 AM : File Stampel 1 missed 2 renames (12 May, 13 May): "
            "Stampel was not running");
        QCOMPARE(lines.count(missed), 1);
        // Before its activation; today's is caught up after it.
        QVERIFY(lines.indexOf(missed) <
                lines.indexOf(QStringLiteral(" 5/14/2003 11:00:00 AM : File Stampel 1 Activated ")));
        QVERIFY(lastEntry().endsWith(QStringLiteral("(caught up)")));
        // An inactive session ran nothing and missed nothing.
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("File Stampel 2 missed")));

        // Its last run is now the catch-up, and is saved so.
        frmDocument* d = main->sessionWindows().constFirst();
        QCOMPARE(d->status().last,
                 QStringLiteral("Last: Wed 14 May 2003 11:00 AM, renamed to P030514.txt (caught up)"));
        main->saveprofilesettings(QString());
        const QStringList saved = test::fileLines(defaultSettingsFile());
        QVERIFY(saved.contains(QStringLiteral("LastRun=2003-05-14 11:00")));
        QVERIFY(saved.contains(QStringLiteral("LastResult=renamed to P030514.txt (caught up)")));
        QVERIFY(saved.contains(QStringLiteral("LastRun=2003-05-01 10:05")));
    }

    void wakeUp_reportsTheRenamesMissedWhileAsleep()
    {
        const QString input = file("in.log");
        test::writeFile(input, "x");
        frmDocument* d = session(input, false);
        env->clock.set({2003, 5, 14, 9, 0, 0});
        d->cmdActivate_Click();
        // Asleep from Wednesday 9:00 to Friday 11:00.
        env->ticks.sleptMs += 2 * 24 * 3600 * 1000 + 2 * 3600 * 1000;
        env->clock.set({2003, 5, 16, 11, 0, 0});
        d->Timer1_Timer();
        QCOMPARE(lastEntry(),
                 QStringLiteral(" 5/16/2003 11:00:00 AM : File Stampel 1 missed 3 renames (14 May, "
                                "15 May, 16 May): the computer was asleep or its clock was set "
                                "forward"));
        QCOMPARE(main->rtbHistory->icons().constLast(), int(IconError));
        QVERIFY(QFile::exists(input));
        QTRY_VERIFY(d->status().warnings.contains(QStringLiteral("overdue")));
    }
};

QTEST_MAIN(LastRunAndUndoTest)
#include "test_last_run_and_undo.moc"
