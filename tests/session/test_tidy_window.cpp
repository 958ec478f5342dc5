// A session window's Tidy dialog: its choices saved and loaded with the
// others, the next-run line and its tooltip showing what the next run removes
// or makes, Activate refusing old files without a preamble, and the minute's
// rename followed by the removals in the history pane.

#include <QAccessible>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "session/tidydialog.h"
#include "testsupport.h"

using namespace stampel;

// Each test gets a fresh Surroundings, frmMain and temporary folder from init, and cleanup tears
// them down in reverse order, so no session, file or setting carries over from one test to the
// next.
class TidyWindowTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;
    QTemporaryDir* dir = nullptr;

    // Valid only between init and cleanup, while dir exists; each call joins the name onto the
    // same temporary folder.
    QString file(const QString& name) const { return dir->filePath(name); }

    // A session on in.log set for 10:05 AM daily, preamble LOG, extension TXT.
    frmDocument* session()
    {
        frmDocument* d = main->NewSessionWindow();
        d->Text1->setText(file(QStringLiteral("in.log")));
        d->txtPreAmble->setText(QStringLiteral("LOG"));
        d->Text2->setText(QStringLiteral("TXT"));
        // Index 9 is the tenth hour entry; later tests expect the next-run line and history to
        // read it as 10 AM.
        test::choose(d->cboHour, 9);
        d->cboMin->setEditText(QStringLiteral("05"));
        d->chkCatchUp->setChecked(false);
        return d;
    }

    // Opens the dialog with the button, as a person does.
    static TidyDialog* openTidy(frmDocument* d)
    {
        // The click returns at once because the dialog is shown window-modal rather than run in
        // its own loop, so the dialog can be fetched straight after.
        QTest::mouseClick(d->cmdTidy, Qt::LeftButton);
        return d->tidyDialog();
    }

    static void accept(TidyDialog* dialog)
    {
        // Found by the object name "buttons"; if the dialog renamed its button box this would be
        // null and the click would crash the test.
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    // For "<b>Next:</b> a &gt; b<br>Last: …" it returns "Next: a > b". Only &gt; is unescaped, so
    // any other entity would stay in the text compared.
    static QString plainLine(const frmDocument* d)
    {
        // The next run only: the last run follows on a line of its own.
        QString html = d->lblNext->text().section(QStringLiteral("<br>"), 0, 0);
        return html.remove(QRegularExpression(QStringLiteral("<[^>]*>")))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    }

private slots:
    void init()
    {
        env = new test::Surroundings;
        main = new frmMain;
        dir = new QTemporaryDir;
        // The input file must exist so that a session on it has something to rename.
        test::writeFile(file(QStringLiteral("in.log")), "today");
    }
    void cleanup()
    {
        // Sessions are closed while main still exists, and dir is deleted after main so no window
        // still points into a removed folder.
        test::closeAllSessions(*main);
        delete main;
        delete dir;
        delete env;
    }

    void dialog_isNamedAccessibleAndDoesNotWait()
    {
        frmDocument* d = session();
        QCOMPARE(QAccessible::queryAccessibleInterface(d->cmdTidy)->text(QAccessible::Name),
                 QStringLiteral("Tidy"));
        TidyDialog* dialog = openTidy(d);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // Window-modal blocks only the session window it belongs to, which is why openTidy can
        // click and carry on.
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        for (QWidget* w : QList<QWidget*>{dialog->spnKeepCount, dialog->spnKeepDays, dialog->cboKeepMode,
                                          dialog->txtArchiveDir, dialog->chkCreateArchiveDir,
                                          dialog->chkCreateNew, dialog->cboWhenOpen}) {
            QVERIFY(!w->objectName().isEmpty());
            QVERIFY2(!QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty(),
                     qPrintable(w->objectName()));
        }
        // Every field has its label as buddy, with an access key.
        for (QWidget* field : QList<QWidget*>{dialog->spnKeepCount, dialog->spnKeepDays, dialog->cboKeepMode,
                                              dialog->txtArchiveDir, dialog->cboWhenOpen}) {
            // Each field needs a label whose buddy is that field and whose text holds '&', the
            // mark Qt turns into an access key.
            const auto labels = dialog->findChildren<QLabel*>();
            const bool labelled = std::any_of(labels.begin(), labels.end(), [field](const QLabel* l) {
                return l->buddy() == field && l->text().contains(QLatin1Char('&'));
            });
            QVERIFY2(labelled, qPrintable(field->objectName()));
        }
        // Asked again, the same dialog comes up; Cancel changes nothing.
        d->cmdTidy_Click();
        QCOMPARE(d->tidyDialog(), dialog);
        const SessionValues before = d->model().values();
        dialog->spnKeepCount->setValue(4);
        dialog->reject();
        // QTRY_ because the dialog is only cleared after pending events run; the model must then
        // equal the snapshot taken before the spin box changed.
        QTRY_VERIFY(!d->tidyDialog());
        QCOMPARE(d->model().values(), before);

        // An archive folder that could lie elsewhere is named at once.
        dialog = openTidy(d);
        // A relative path climbing out with ".." shows the warning as soon as the text changes; a
        // plain name such as "old" hides it again.
        dialog->txtArchiveDir->setText(QStringLiteral("../elsewhere"));
        QVERIFY(dialog->lblArchiveProblem->isVisibleTo(dialog));
        QVERIFY(dialog->lblArchiveProblem->text().contains(QStringLiteral("inside the input file's folder")));
        dialog->txtArchiveDir->setText(QStringLiteral("old"));
        QVERIFY(!dialog->lblArchiveProblem->isVisibleTo(dialog));
        dialog->reject();
    }

    void choices_roundTripThroughASettingsFile()
    {
        frmDocument* d = session();
        // Cleared first so that the check after accept proves accepting the dialog is what set it.
        globals().SettingsChanged = false;
        TidyDialog* dialog = openTidy(d);
        dialog->spnKeepCount->setValue(3);
        dialog->spnKeepDays->setValue(30);
        // Index 1 of the mode box reads back as KeepMode::Delete, and index 1 of the when-open box
        // as WhenOpen::CopyTruncate.
        dialog->cboKeepMode->setCurrentIndex(1);
        dialog->txtArchiveDir->setText(QStringLiteral("old"));
        dialog->chkCreateArchiveDir->setChecked(true);
        dialog->chkCreateNew->setChecked(true);
        dialog->cboWhenOpen->setCurrentIndex(1);
        accept(dialog);
        QTRY_VERIFY(!d->tidyDialog());
        QVERIFY(globals().SettingsChanged);
        const TidyValues chosen = d->model().values().tidy;
        QCOMPARE(chosen.keepCount, 3);
        QCOMPARE(chosen.keepDays, 30);
        QCOMPARE(chosen.keepMode, KeepMode::Delete);
        QCOMPARE(chosen.archiveDir, std::string("old"));
        QVERIFY(chosen.createArchiveDir && chosen.createNew);
        QCOMPARE(chosen.whenOpen, WhenOpen::CopyTruncate);
        // An edit of another control keeps them.
        d->txtPreAmble->setText(QStringLiteral("LOGS"));
        QCOMPARE(d->model().values().tidy, chosen);

        // The second window keeps default tidy values, so its section shows which keys are left
        // out.
        main->NewSessionWindow();  // left as it opens
        main->saveprofilesettings(file(QStringLiteral("jobs.stj")));
        const QStringList lines = test::fileLines(file(QStringLiteral("jobs.stj")));
        const qsizetype at = lines.indexOf(QStringLiteral("OnCollision=0"));
        // The seven tidy keys follow OnCollision=0 in Session1's section, in this order, and the
        // eighth line is already the next section header.
        QCOMPARE(lines.mid(at + 1, 8),
                 (QStringList{QStringLiteral("KeepCount=3"), QStringLiteral("KeepDays=30"),
                              QStringLiteral("KeepMode=1"), QStringLiteral("ArchiveDir=old"),
                              QStringLiteral("CreateArchiveDir=1"), QStringLiteral("CreateNew=1"),
                              QStringLiteral("WhenOpen=1"), QStringLiteral("[Session2]")}));
        // The untouched window writes none of them.
        QCOMPARE(lines.mid(lines.indexOf(QStringLiteral("[Session2]"))).filter(QStringLiteral("Keep")),
                 QStringList());

        main->getprofilesettings(file(QStringLiteral("jobs.stj")));
        const QList<frmDocument*> back = main->sessionWindows();
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0]->model().values().tidy, chosen);
        // A section with no tidy keys loads back as the default TidyValues.
        QCOMPARE(back[1]->model().values().tidy, TidyValues{});
        dialog = openTidy(back[0]);
        QCOMPARE(dialog->spnKeepCount->value(), 3);
        QCOMPARE(dialog->txtArchiveDir->text(), QStringLiteral("old"));
        QCOMPARE(dialog->cboWhenOpen->currentIndex(), 1);
        dialog->reject();
    }

    void nextLine_namesWhatTheNextRunRemovesAndTheTooltipEachFile()
    {
        // LOGS030501.TXT has a longer preamble than LOG, so it is never counted among this
        // session's old files.
        for (const char* name : {"LOG030510.TXT", "LOG030511.TXT", "LOG030512.TXT", "LOGS030501.TXT"})
            test::writeFile(file(QLatin1String(name)), name);
        frmDocument* d = session();
        TidyDialog* dialog = openTidy(d);
        dialog->spnKeepCount->setValue(2);
        dialog->chkCreateNew->setChecked(true);
        accept(dialog);
        // The next-run line only names a run once the session is active.
        d->cmdActivate_Click();
        // With keep count 2, the three LOG files plus the LOG030514.TXT the run makes give four;
        // the newest two (12 and 14) stay, so 10 and 11 go, which are the "2 old files".
        QTRY_COMPARE(plainLine(d),
                     QStringLiteral("Next: Wed 14 May 2003 10:05 AM \u2192 LOG030514.TXT, then 2 old "
                                    "files to the Trash"));
        // One tooltip line for the new name, one for the fresh input file because Create New is
        // on, then one per file sent to the Trash.
        QCOMPARE(d->lblNext->toolTip(),
                 QStringList({file(QStringLiteral("LOG030514.TXT")),
                              QStringLiteral("Makes a new empty ") + file(QStringLiteral("in.log")),
                              QStringLiteral("To the Trash: ") + file(QStringLiteral("LOG030510.TXT")),
                              QStringLiteral("To the Trash: ") + file(QStringLiteral("LOG030511.TXT"))})
                     .join(QLatin1Char('\n')));
    }

    void activate_refusesOldFilesWithoutAPreamble()
    {
        frmDocument* d = session();
        d->txtPreAmble->clear();
        TidyDialog* dialog = openTidy(d);
        dialog->spnKeepDays->setValue(7);
        accept(dialog);
        // Keeping by age needs a preamble to recognise old files, so the line already says the
        // session cannot run.
        QTRY_COMPARE(plainLine(d), QStringLiteral("Not active \u2014 no preamble to tell old files by"));
        d->cmdActivate_Click();
        QVERIFY(!d->isActive());
        // Exactly one message box: the refusal, with no second box after it.
        QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
        QVERIFY(
            MessageBoxes::shown()[0].text.startsWith(QStringLiteral("Removing old files needs a preamble")));
    }

    void tick_renamesThenRemovesWithAnEntryEach()
    {
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // Pointed into the temporary folder so that the Trash lands in dir/data/Trash; the old
        // value is put back straight after the tick.
        qputenv("XDG_DATA_HOME", file(QStringLiteral("data")).toLocal8Bit());
        // LOGS030501.TXT has another preamble and LOG030501.txt a lowercase extension, so only 12
        // and 13 count as old; with the new 14 and keep count 2, only 12 goes.
        for (const char* name : {"LOG030512.TXT", "LOG030513.TXT", "LOGS030501.TXT", "LOG030501.txt"})
            test::writeFile(file(QLatin1String(name)), name);
        frmDocument* d = session();
        TidyDialog* dialog = openTidy(d);
        dialog->spnKeepCount->setValue(2);
        accept(dialog);
        d->cmdActivate_Click();
        // Set to the scheduled minute, then one timer tick is driven by hand.
        env->clock.set({2003, 5, 14, 10, 5, 0});
        d->Timer1_Timer();
        qputenv("XDG_DATA_HOME", dataHome);
        // The tick renamed in.log away, so a new input file is written before the next-run line is
        // read.
        test::writeFile(file(QStringLiteral("in.log")), "tomorrow");

        const QStringList history = test::historyLines(*main);
        const QString stamp = QStringLiteral(" 5/14/2003 10:05:00 AM");
        const QString renamed = stamp + QLatin1Char(' ') + file(QStringLiteral("in.log")) +
            QStringLiteral(" has been renamed ") + file(QStringLiteral("LOG030514.TXT"));
#ifdef Q_OS_WIN
        // No Recycle Bin on Windows yet: the old file is kept, and the entry says so.
        QCOMPARE(history.mid(history.size() - 2),
                 (QStringList{renamed,
                              stamp + QStringLiteral(" : Error: old file ") +
                                  file(QStringLiteral("LOG030512.TXT")) +
                                  QStringLiteral(" kept: the Recycle Bin is not supported here")}));
        QVERIFY(QFile::exists(file(QStringLiteral("LOG030512.TXT"))));
        // No Trash folder may be made when the move is refused.
        QVERIFY(!QFile::exists(file(QStringLiteral("data/Trash"))));
#else
        const QString trash = file(QStringLiteral("data/Trash/files/"));
        QCOMPARE(history.mid(history.size() - 2),
                 (QStringList{renamed,
                              stamp + QStringLiteral(" : Old file ") + file(QStringLiteral("LOG030512.TXT")) +
                                  QStringLiteral(" moved to the Trash: ") + trash +
                                  QStringLiteral("LOG030512.TXT")}));
        QVERIFY(QFile::exists(trash + QStringLiteral("LOG030512.TXT")));
        // The moved file gets its matching .trashinfo record under info/, as the freedesktop Trash
        // layout requires.
        QVERIFY(QFile::exists(file(QStringLiteral("data/Trash/info/LOG030512.TXT.trashinfo"))));
#endif
        for (const char* kept : {"LOG030513.TXT", "LOGS030501.TXT", "LOG030501.txt", "LOG030514.TXT"})
            QVERIFY2(QFile::exists(file(QLatin1String(kept))), kept);
#ifdef Q_OS_WIN
        // Files 12, 13, 14 plus the coming 15 leave two beyond the newest two; elsewhere 12 is
        // already gone, leaving only 13.
        const QString oldFiles = QStringLiteral("2 old files");  // the one kept today is still there
#else
        const QString oldFiles = QStringLiteral("1 old file");
#endif
        QTRY_COMPARE(plainLine(d),
                     QStringLiteral("Next: Thu 15 May 2003 10:05 AM \u2192 LOG030515.TXT, then ") + oldFiles +
                         QStringLiteral(" to the Trash"));
    }
};

QTEST_MAIN(TidyWindowTest)
#include "test_tidy_window.moc"
