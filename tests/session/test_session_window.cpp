/*
 * Exercises the session window that the main form creates. It checks the window's layout at
 * several desktop font sizes, its first state, which edits raise the shared SettingsChanged flag,
 * the checks Activate makes, and the timer tick that renames the input file once per matching day.
 * Each test gets a fresh test::Surroundings and frmMain from init, and cleanup tears them down.
 * Tests call the handlers cmdActivate_Click and Timer1_Timer directly and set the test clock
 * before each tick. They read results from files in a temporary folder, from the main form's
 * history lines and icons, and from MessageBoxes::shown; only the last test answers a real
 * QMessageBox.
 */
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "history/entrytext.h"
#include "testsupport.h"

using namespace stampel;

// Qt Test case class: every private slot is a test, except init and cleanup, which run around each
// one, and each slot ending in _data, which supplies rows to the test of the same name.
class SessionWindowTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    // Main form that creates the session windows and holds rtbHistory, where every test reads the
    // entries; init replaces it for each test.
    frmMain* main = nullptr;

    // Windows come from the main form so that their captions and history entries go through it;
    // tests never delete them, because cleanup closes every session.
    frmDocument* newSession() { return main->NewSessionWindow(); }

    // A session set for 10:05 AM daily on `input`, made active.
    frmDocument* activeSession(const QString& input, const QString& preamble = QStringLiteral("LOG"),
                               const QString& extension = QStringLiteral("TXT"))
    {
        // Fills in the input path, preamble and extension, picks an hour from the list, types the
        // minute and clicks Activate; whether the session is really active depends on Activate
        // accepting those values.
        frmDocument* d = newSession();
        d->Text1->setText(input);
        d->txtPreAmble->setText(preamble);
        d->Text2->setText(extension);
        // The hour list has twelve items, so index 9, the tenth, shows 10.
        test::choose(d->cboHour, 9);  // "10"
        d->cboMin->setEditText(QStringLiteral("05"));
        d->cmdActivate_Click();
        return d;
    }

    // QVERIFY returns from this void helper on failure, so a failed open ends only the helper; the
    // caller goes on and its own checks on the file then fail.
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private slots:
    void init()
    {
        // The Surroundings is in place before the main form is built, so the form is constructed
        // within it.
        env = new test::Surroundings;
        main = new frmMain;
    }
    void cleanup()
    {
        // Sessions are closed while the main form still exists, and the Surroundings is deleted
        // last, the reverse of the order of creation.
        test::closeAllSessions(*main);
        delete main;
        delete env;
        // After teardown at most one top-level widget may remain, or else none of them may be
        // visible; a window or box left showing fails the test.
        QVERIFY(QApplication::topLevelWidgets().size() <= 1 ||
                std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                             [](QWidget* w) { return w->isVisible(); }));
    }

    // One row per desktop font size, from the design's 8.25 points up to 16.
    void controls_holdTheirTexts_inAnyDesktopFont_data()
    {
        QTest::addColumn<double>("points");
        QTest::newRow("8.25 points, the design's") << 8.25;
        QTest::newRow("9 points") << 9.0;
        QTest::newRow("11 points") << 11.0;
        QTest::newRow("16 points") << 16.0;
    }
    void controls_holdTheirTexts_inAnyDesktopFont()
    {
        QFETCH(double, points);
        const QFont desktop = QApplication::font();
        QFont font = desktop;
        font.setPointSizeF(points);
        // The larger font is applied only while the window is constructed, so the window must take
        // the font over at construction; putting the old font back keeps later rows and tests at
        // the desktop font.
        QApplication::setFont(font);
        frmDocument doc;
        QApplication::setFont(desktop);
        QCOMPARE(doc.font().pointSizeF(), points);  // the desktop's font, not a smaller one
        // Every control must still fit the design size at a larger font, so a growing font may not
        // push a control out of the window.
        doc.resize(doc.designSize());
        const QRect window(QPoint(0, 0), doc.designSize());
        for (QWidget* w : doc.findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                continue;  // parts of a control, such as a combo box's line edit
            // Each control's corner is mapped into window coordinates, so that controls nested
            // inside frames are compared with the whole window rectangle.
            const QRect inWindow(w->mapTo(&doc, QPoint(0, 0)), w->size());
            QVERIFY2(window.contains(inWindow), qPrintable(name));
            // Each control must also lie inside its own parent, not just inside the window.
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(name));
            const QFontMetrics fm = w->fontMetrics();
            if (auto* l = qobject_cast<QLabel*>(w)) {
                if (l->wordWrap()) {
                    // A wrapping label needs enough height for its text at its present width; a
                    // single-line label needs at least its hinted width and one line of text
                    // height.
                    QVERIFY2(l->heightForWidth(l->width()) <= l->height(), qPrintable(name));
                } else {
                    QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(name));
                    QVERIFY2(l->height() >= fm.height(), qPrintable(name));
                }
            } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                       qobject_cast<QPushButton*>(w)) {
                // Line edits, combo boxes and buttons must be at least two pixels taller than the
                // font's line height.
                QVERIFY2(w->height() >= fm.height() + 2, qPrintable(name));
            }
        }
        // No control a person works covers another beside it in its frame
        // (a label's box may reach into its field's: it draws its text only).
        for (QWidget* frame : {static_cast<QWidget*>(doc.Frame1), static_cast<QWidget*>(doc.Frame2)}) {
            // Only a frame's direct children are compared, pair by pair: n controls give n(n-1)/2
            // pairs, so 6 controls give 15 checks.
            const QList<QWidget*> controls = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (qsizetype i = 0; i < controls.size(); ++i) {
                for (qsizetype j = i + 1; j < controls.size(); ++j) {
                    const QWidget* a = controls.at(i);
                    const QWidget* b = controls.at(j);
                    // Unnamed internal widgets and labels are left out of the overlap check.
                    if (a->objectName().isEmpty() || b->objectName().isEmpty() ||
                        qobject_cast<const QLabel*>(a) || qobject_cast<const QLabel*>(b))
                        continue;
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + QLatin1String(" covers ") + b->objectName()));
                }
            }
        }
        // The longest texts the button and the frequency list show.
        QVERIFY(doc.cmdActivate->width() >
                doc.cmdActivate->fontMetrics().horizontalAdvance(QStringLiteral("Deactivate")));
        // Both widths are measured with each control's own font metrics, so the width needed grows
        // with the row's point size.
        QVERIFY(doc.Combo1->width() >
                doc.Combo1->fontMetrics().horizontalAdvance(QStringLiteral("Wednesday")));
    }

    // A new window shows the Hour and Min placeholders with no hour item chosen, AM, Daily and
    // Activate, and its timer is off.
    void newWindow_showsPlaceholdersAndIsIdle()
    {
        // The flag is set beforehand, so the check further down shows that opening a window clears
        // it.
        globals().SettingsChanged = true;  // another window's unsaved edit
        frmDocument* d = newSession();
        QCOMPARE(d->cboHour->currentText(), QStringLiteral("Hour"));
        QCOMPARE(d->cboMin->currentText(), QStringLiteral("Min"));
        QCOMPARE(d->cboAmPm->currentText(), QStringLiteral("AM"));
        QCOMPARE(d->Combo1->currentText(), QStringLiteral("Daily"));
        QCOMPARE(d->cboHour->count(), 12);
        QCOMPARE(d->cboMin->itemText(1), QStringLiteral("05"));
        QCOMPARE(d->Combo1->itemText(7), QStringLiteral("Saturday"));
        // Index -1 shows that the Hour text is only a placeholder, not an item of the list.
        QCOMPARE(d->cboHour->currentIndex(), -1);
        QCOMPARE(d->cmdActivate->text().remove(QLatin1Char('&')), QStringLiteral("Activate"));
        QVERIFY(!d->Timer1->isActive());
        // Windows are numbered from 1 in a fresh main form.
        QCOMPARE(d->caption(), QStringLiteral("File Stampel 1"));
        QVERIFY(!globals().SettingsChanged);
        // The extension takes at most 3 characters and the preamble at most 40.
        QCOMPARE(d->Text2->maxLength(), 3);
        QCOMPARE(d->txtPreAmble->maxLength(), 40);
        QCOMPARE(d->Text2->toolTip(), QStringLiteral("New file extention (without the \".\")"));
    }

    void edits_markSettingsChanged()
    {
        frmDocument* d = newSession();
        // Typing into a combo box's text does not count, not even the exact
        // text of an item, which Qt reports as activated once typing ends;
        // choosing an item does.
        d->cboMin->lineEdit()->clear();
        // Typing 05 and pressing Return lands on index 1, the list's 05 item, yet leaves the flag
        // down.
        QTest::keyClicks(d->cboMin->lineEdit(), QStringLiteral("05"));
        QTest::keyClick(d->cboMin->lineEdit(), Qt::Key_Return);
        QCOMPARE(d->cboMin->currentIndex(), 1);
        QVERIFY(!globals().SettingsChanged);
        // The Down key on the combo box moves to the next item, 10, and that counts as choosing
        // one.
        QTest::keyClick(d->cboMin, Qt::Key_Down);
        QCOMPARE(d->cboMin->currentText(), QStringLiteral("10"));
        QVERIFY(globals().SettingsChanged);

        globals().SettingsChanged = false;
        // Of the six characters typed, the 3-character limit keeps abc; the accepted edits still
        // raise the flag.
        QTest::keyClicks(d->Text2, QStringLiteral("abcdef"));
        QCOMPARE(d->Text2->text(), QStringLiteral("abc"));
        QVERIFY(globals().SettingsChanged);

        globals().SettingsChanged = false;
        // Picking a frequency item from Combo1 raises the flag.
        test::choose(d->Combo1, 2);
        QVERIFY(globals().SettingsChanged);
    }

    // An hour of -2 means no hour is picked, so the Hour placeholder stays.
    void activate_refusesIncompleteSettings_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        const QString time = QStringLiteral("You forgot to set the time!");
        const QString file = QStringLiteral("You forgot to select a file to rename!");
        // The time is checked before the file: a row lacking both gets only the time message.
        QTest::newRow("no hour") << -2 << QStringLiteral("05") << QStringLiteral("/x") << time;
        QTest::newRow("no minute") << 3 << QStringLiteral("Min") << QStringLiteral("/x") << time;
        QTest::newRow("no hour, no file") << -2 << QStringLiteral("05") << QString() << time;
        QTest::newRow("no file") << 3 << QStringLiteral("05") << QString() << file;
    }
    void activate_refusesIncompleteSettings()
    {
        QFETCH(int, hour);
        QFETCH(QString, minute);
        QFETCH(QString, input);
        QFETCH(QString, message);
        frmDocument* d = newSession();
        // Negative hours skip the choice altogether.
        if (hour >= 0)
            test::choose(d->cboHour, hour);
        d->cboMin->setEditText(minute);
        d->Text1->setText(input);
        // Cleared after the setup edits, so the check after the click sees only what Activate
        // itself sets.
        globals().SettingsChanged = false;
        // Counted before the click, so a refusal must add no history line.
        const auto before = main->rtbHistory->lines().size();

        d->cmdActivate_Click();

        // Each refusal shows exactly one box.
        QCOMPARE(MessageBoxes::shown().size(), size_t(1));
        QCOMPARE(MessageBoxes::shown().back().text, message);
        QCOMPARE(MessageBoxes::shown().back().title, QStringLiteral("Stampel"));
        QVERIFY(globals().SettingsChanged);  // set even when refused
        QCOMPARE(d->cmdActivate->text().remove(QLatin1Char('&')), QStringLiteral("Activate"));
        QVERIFY(!d->Timer1->isActive());
        QCOMPARE(main->rtbHistory->lines().size(), before);
    }

    // What is active is saved as the hour's list position and the minute's
    // text, so only a time both hold exactly may be activated. An empty
    // message means the session becomes active.
    void activate_takesOnlyAWholeTime_data()
    {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("message");
        const QString notSet = QStringLiteral("You forgot to set the time!");
        const QString notATime =
            QStringLiteral("That is not a time! Set an hour from 1 to 12 and a minute from 00 to 59.");
        // Accepted rows show that single digits and surrounding blanks are allowed; a suffix, a
        // sign, a fraction or a value outside 1 to 12 or 00 to 59 is refused with the second
        // message.
        QTest::newRow("typed 7:5") << "7"
                                   << "5" << QString();
        QTest::newRow("typed 07:59") << "07"
                                     << "59" << QString();
        QTest::newRow("12:00 with blanks") << " 12 "
                                           << "00" << QString();
        QTest::newRow("empty hour") << ""
                                    << "05" << notSet;  // as a stored -1 leaves it
        QTest::newRow("empty minute") << "7"
                                      << "" << notSet;
        QTest::newRow("7pm") << "7pm"
                             << "05" << notATime;
        QTest::newRow("hour 19") << "19"
                                 << "05" << notATime;
        QTest::newRow("hour 0") << "0"
                                << "05" << notATime;
        QTest::newRow("hour +7") << "+7"
                                 << "05" << notATime;
        QTest::newRow("minute 60") << "7"
                                   << "60" << notATime;
        QTest::newRow("minute 1.5") << "7"
                                    << "1.5" << notATime;
    }
    // The hour is typed into the combo box's text instead of chosen from the list, so these rows
    // test how Activate itself reads both fields.
    void activate_takesOnlyAWholeTime()
    {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, message);
        frmDocument* d = newSession();
        d->Text1->setText(QStringLiteral("/tmp/whatever"));
        d->cboHour->setEditText(hour);
        d->cboMin->setEditText(minute);

        d->cmdActivate_Click();

        // An empty message in a row means the session must turn active with no box.
        if (message.isEmpty()) {
            QVERIFY(MessageBoxes::shown().empty());
            QVERIFY(d->isActive());
        } else {
            QCOMPARE(MessageBoxes::shown().size(), size_t(1));
            QCOMPARE(MessageBoxes::shown().back().text, message);
            QVERIFY(!d->isActive());
        }
    }

    void deactivate_asksNothingOfTheTime()
    {
        frmDocument* d = activeSession(QStringLiteral("/tmp/in.log"));
        // An hour that Activate would refuse, typed while active, does not stop the click from
        // deactivating, and no box appears.
        d->cboHour->setEditText(QStringLiteral("19"));
        d->cmdActivate_Click();
        QVERIFY(!d->isActive());
        QVERIFY(MessageBoxes::shown().empty());
    }

    void activateTwice_writesActivatedThenDeactivated()
    {
        frmDocument* d = activeSession(QStringLiteral("/tmp/in.log"));
        QVERIFY(d->Timer1->isActive());
        QCOMPARE(d->cmdActivate->text().remove(QLatin1Char('&')), QStringLiteral("Deactivate"));
        d->cmdActivate_Click();
        QVERIFY(!d->Timer1->isActive());
        QCOMPARE(d->cmdActivate->text().remove(QLatin1Char('&')), QStringLiteral("Activate"));
        const QStringList lines = main->rtbHistory->lines();
        // The last two entries carry the same caption and the test clock's time, Activated first,
        // then Deactivated.
        QCOMPARE(lines.mid(lines.size() - 2),
                 QStringList({QStringLiteral(" 5/14/2003 10:04:30 AM : File Stampel 1 Activated "),
                              QStringLiteral(" 5/14/2003 10:04:30 AM : File Stampel 1 Deactivated ")}));
        // The icon list runs in step with the lines, and both entries use IconInfo.
        QCOMPARE(main->rtbHistory->icons().mid(main->rtbHistory->icons().size() - 2),
                 QList<int>({IconInfo, IconInfo}));
    }

    void tick_renamesOncePerDayInTheDueMinute()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("today.log"));
        writeFile(input, "one");
        frmDocument* d = activeSession(input);

        // One second before the due minute, the tick leaves the file alone.
        env->clock.set({2003, 5, 14, 10, 4, 59});  // the minute before
        d->Timer1_Timer();
        QVERIFY(QFile::exists(input));

        // Any second inside the due minute counts, here two seconds in.
        env->clock.set({2003, 5, 14, 10, 5, 2});
        d->Timer1_Timer();
        // The new name is the preamble, six digits taken from the clock's day, a dot and the
        // extension, in the input's own folder.
        const QString renamed = dir.filePath(QStringLiteral("LOG030514.TXT"));
        QVERIFY(QFile::exists(renamed));
        QVERIFY(!QFile::exists(input));
        QCOMPARE(main->rtbHistory->lines().constLast(),
                 QStringLiteral(" 5/14/2003 10:05:02 AM ") + input + QStringLiteral(" has been renamed ") +
                     renamed);
        QCOMPARE(main->rtbHistory->icons().constLast(), int(IconInfo));

        // A second tick in the same minute, and a new file under the input
        // name: no second attempt that day, not even at a later set time, nor
        // after deactivating and activating again.
        writeFile(input, "two");
        // Counted before deactivating and activating again, which add one entry each.
        const auto entries = main->rtbHistory->lines().size();
        env->clock.set({2003, 5, 14, 10, 5, 59});
        d->Timer1_Timer();
        // The minute moves to 30 before the session is deactivated and activated again, so the new
        // due minute arrives the same day.
        d->cboMin->setEditText(QStringLiteral("30"));
        d->cmdActivate_Click();
        d->cmdActivate_Click();
        env->clock.set({2003, 5, 14, 10, 30, 10});
        d->Timer1_Timer();
        QVERIFY(QFile::exists(input));
        QCOMPARE(main->rtbHistory->lines().size(), entries + 2);  // only the two activation entries
        QCOMPARE(env->beeps, 0);

        // The next matching day renames again.
        env->clock.set({2003, 5, 15, 10, 30, 10});
        // On the next day at the new minute, the session renames again.
        d->Timer1_Timer();
        QVERIFY(!QFile::exists(input));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("LOG030515.TXT"))));
    }

    void tick_clockSetBack_neverRenamesAgainNorToAnEarlierDate()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("today.log"));
        writeFile(input, "one");
        frmDocument* d = activeSession(input);
        // The first rename, in the due minute, records this day as the last one renamed.
        env->clock.set({2003, 5, 14, 10, 5, 0});
        d->Timer1_Timer();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("LOG030514.TXT"))));

        // The clock goes back a day, to the due minute again, with a new file
        // under the input name: no attempt, no entry.
        writeFile(input, "two");
        const auto entries = main->rtbHistory->lines().size();
        // The clock is one day earlier than the last rename, in the due minute, and the tick must
        // do nothing.
        env->clock.set({2003, 5, 13, 10, 5, 0});
        d->Timer1_Timer();
        QVERIFY(QFile::exists(input));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("LOG030513.TXT"))));
        // Not even an error entry is written.
        QCOMPARE(main->rtbHistory->lines().size(), entries);

        // The day after the last rename renames again.
        env->clock.set({2003, 5, 15, 10, 5, 0});
        // The day after the last rename is due again.
        d->Timer1_Timer();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("LOG030515.TXT"))));
    }

    // A preamble or extension that would put the new name anywhere but beside
    // the input file is refused at Activate, and at the tick after an edit.
    void newNameLeavingTheFolder_isRefused_data()
    {
        QTest::addColumn<QString>("preamble");
        QTest::addColumn<QString>("extension");
        // Rows cover path separators of both kinds, a folder prefix, a parent reference, and an
        // extension of a lone dot.
        QTest::newRow("preamble ../ESC") << "../ESC"
                                         << "txt";
        QTest::newRow("preamble sub/P") << "sub/P"
                                        << "txt";
        QTest::newRow("preamble with a backslash") << "a\\b"
                                                   << "txt";
        QTest::newRow("preamble ..") << ".."
                                     << "txt";
        QTest::newRow("extension a/b") << "LOG"
                                       << "a/b";
        QTest::newRow("extension .") << "LOG"
                                     << ".";
    }
    void newNameLeavingTheFolder_isRefused()
    {
        QFETCH(QString, preamble);
        QFETCH(QString, extension);
        QTemporaryDir dir;
        // The sub folder exists, so a name leading into it would land in a real folder, and the
        // last check can see that it stays empty.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString input = dir.filePath(QStringLiteral("in.log"));
        writeFile(input, "x");

        // Built by hand rather than with activeSession, so the bad preamble and extension are in
        // place before the single click.
        frmDocument* refused = newSession();
        refused->Text1->setText(input);
        refused->txtPreAmble->setText(preamble);
        refused->Text2->setText(extension);
        test::choose(refused->cboHour, 9);
        refused->cboMin->setEditText(QStringLiteral("05"));
        refused->cmdActivate_Click();
        QVERIFY(!refused->isActive());
        QCOMPARE(MessageBoxes::shown().size(), size_t(1));
        // Only the start of the message is compared.
        QVERIFY(MessageBoxes::shown().back().text.startsWith(QStringLiteral("The new filename ")));

        // Edited while active: the tick refuses with an entry, and moves nothing.
        frmDocument* d = activeSession(input);
        // Edited after Activate accepted the default preamble and extension, so only the tick can
        // catch the bad values.
        d->txtPreAmble->setText(preamble);
        d->Text2->setText(extension);
        env->clock.set({2003, 5, 14, 10, 5, 0});
        // The refused tick beeps once, writes the error entry shown, and moves no file.
        d->Timer1_Timer();
        QCOMPARE(env->beeps, 1);
        QCOMPARE(main->rtbHistory->lines().constLast(),
                 QStringLiteral(" 5/14/2003 10:05:00 AM : Error: 52 : Bad file name or number"));
        QVERIFY(QFile::exists(input));
        // The folder still holds the input file and nothing else.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("in.log")}));
        QVERIFY(QDir(dir.filePath(QStringLiteral("sub"))).isEmpty());
    }

    void sharedTick_reachesTheActiveSessionsOnly()
    {
        QTemporaryDir dir;
        QStringList inputs;
        for (const char* name : {"a.log", "b.log", "idle.log"}) {
            inputs << dir.filePath(QLatin1String(name));
            writeFile(inputs.constLast(), "x");
        }
        activeSession(inputs[0], QStringLiteral("A"));
        frmDocument* b = activeSession(inputs[1], QStringLiteral("B"));
        frmDocument* idle = activeSession(inputs[2], QStringLiteral("I"));
        // The third session is clicked a second time, so it ends idle, with its timer stopped.
        idle->cmdActivate_Click();  // deactivated again
        QVERIFY(b->Timer1->isActive() && !idle->Timer1->isActive());

        // One tick at the start of the due minute, for every active session.
        env->clock.set({2003, 5, 14, 10, 5, 0});
        // The shared ticker fires once instead of each window's handler, so it must reach the two
        // active sessions and skip the idle one.
        MinuteTicker::shared().tick();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("A030514.TXT"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("B030514.TXT"))));
        QVERIFY(QFile::exists(inputs[2]));
    }

    void tick_missingInputBeepsAndNamesTheFile()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("gone.log"));
        // The input file is never written, so it does not exist at the tick.
        frmDocument* d = activeSession(input);
        env->clock.set({2003, 5, 14, 10, 5, 0});
        d->Timer1_Timer();
        QCOMPARE(env->beeps, 1);
        QCOMPARE(main->rtbHistory->lines().constLast(),
                 QStringLiteral(" 5/14/2003 10:05:00 AM : Error: gone.log does not exist."));
        QCOMPARE(main->rtbHistory->icons().constLast(), int(IconError));
        // A missing file logs an error with IconError and a beep but leaves the session active.
        QVERIFY(d->isActive());
    }

    void tick_existingTargetIsLeftIntact()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("today.log"));
        const QString target = dir.filePath(QStringLiteral("LOG030514.TXT"));
        writeFile(input, "new");
        // The target holds 9 bytes with a zero inside: 3 letters, the zero and 5 more; comparing
        // byte for byte after the tick shows the file was neither overwritten nor cut short.
        writeFile(target, QByteArray("old\0bytes", 9));
        frmDocument* d = activeSession(input);
        env->clock.set({2003, 5, 14, 10, 5, 0});
        d->Timer1_Timer();
        QFile t(target);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("old\0bytes", 9));
        QVERIFY(QFile::exists(input));
        QCOMPARE(env->beeps, 1);
        QCOMPARE(main->rtbHistory->lines().constLast(),
                 QStringLiteral(" 5/14/2003 10:05:00 AM : Error: 58 : File already exists"));
    }

    void tick_twoSessionsOnOneFile_secondFindsItGone()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("in.log"));
        writeFile(input, "x");
        frmDocument* a = activeSession(input, QStringLiteral("A"));
        frmDocument* b = activeSession(input, QStringLiteral("B"));
        env->clock.set({2003, 5, 14, 10, 5, 0});
        // Session a ticks first and moves the file, so b ticks after the input is gone, and the
        // last entry is b's error.
        a->Timer1_Timer();
        b->Timer1_Timer();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("A030514.TXT"))));
        QCOMPARE(main->rtbHistory->lines().constLast(),
                 QStringLiteral(" 5/14/2003 10:05:00 AM : Error: in.log does not exist."));
    }

    void realMessageBox_showsTextTitleAndOk()
    {
        // With the script stopped, Activate opens a real modal QMessageBox instead of recording
        // one.
        MessageBoxes::stopScript();
        frmDocument* d = newSession();
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::Question;
        int buttons = 0;
        // The zero-delay timer runs once the box's event loop is going, reads the box and clicks
        // Ok; with no modal box it returns, the variables keep their first values, and the
        // comparisons fail.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            buttons = box->buttons().size();
            box->button(QMessageBox::Ok)->click();
        });
        // A five-second fallback closes any modal widget still open, so a box nobody answers ends
        // the test as a failure instead of hanging it.
        QTimer::singleShot(5000, this, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        // Activate with no time set opens the box and stays in it until one of the timers ends it.
        d->cmdActivate_Click();
        QCOMPARE(text, QStringLiteral("You forgot to set the time!"));
        QCOMPARE(title, QStringLiteral("Stampel"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(buttons, 1);
    }
};

// Creates the application object and runs every test slot of the class, with each _data row as its
// own case.
QTEST_MAIN(SessionWindowTest)
#include "test_session_window.moc"
