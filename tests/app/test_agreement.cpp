// Every view of a session says the same: the next-run line of its window, its
// row in the sessions list, its lines in the tray icon's tip, and its line of
// `stampel --list` for the same session saved to a file, in each state: the
// next rename, what would fail it, overdue, and the last rename attempt.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app/desktop/failurewatch.h"
#include "app/mainwindow/sessionslist.h"
#include "base/colours.h"
#include "base/qtstrings.h"
#include "core/calendar.h"
#include "session/tidydialog.h"
#include "settings/sessionlist.h"
#include "settings/storedsessions.h"
#include "testsupport.h"

using namespace stampel;

class AgreementTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;
    QTemporaryDir* dir = nullptr;

    QString file(const QString& name) const { return dir->filePath(name); }

    static QString plainLine(const frmDocument* d)
    {
        QString html = d->lblNext->text();
        return html.replace(QStringLiteral("<br>"), QStringLiteral("\n"))
            .remove(QRegularExpression(QStringLiteral("<[^>]*>")))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }

    // The session's lines of the tray tip, after its caption, and its last
    // run on the indented line below; empty when the tip does not name it
    // (it names active sessions only).
    QString tipLine(const frmDocument* d) const
    {
        const QString prefix = d->caption() + QStringLiteral(": ");
        const QStringList lines = main->failures->toolTip().split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].startsWith(prefix))
                continue;
            QString out = lines[i].mid(prefix.size());
            if (i + 1 < lines.size() && lines[i + 1].startsWith(QStringLiteral("  ")))
                out += QLatin1Char('\n') + lines[i + 1].mid(2);
            return out;
        }
        return {};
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
        test::closeAllSessions(*main);
        delete main;
        delete dir;
        delete env;
    }

    void everyViewSaysTheSame_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("line");  // the next-run line, as plain text
        QTest::addColumn<QString>("listLine");  // the line of --list, after its number
        QTest::newRow("inactive") << "inactive"
                                  << "Not active"
                                  << "inactive\t-\t-\t\t-\t-";
        QTest::newRow("active") << "active"
                                << "Next: Wed 14 May 2003 10:05 AM \u2192 LOG030514.TXT"
                                << "active\t2003-05-14 10:05\t{dir}/LOG030514.TXT\t\t-\t-";
        QTest::newRow("warning")
            << "missing"
            << "Next: Wed 14 May 2003 10:05 AM \u2192 LOG030514.TXT \u2014 input file missing"
            << "active\t2003-05-14 10:05\t{dir}/LOG030514.TXT\tinput file missing\t-\t-";
        QTest::newRow("counter") << "counter"
                                 << "Next: Wed 14 May 2003 10:05 AM \u2192 LOG030514-3.TXT"
                                 << "active\t2003-05-14 10:05\t{dir}/LOG030514-3.TXT\t\t-\t-";
        QTest::newRow("unsafe name") << "unsafe"
                                     << "Not active \u2014 unsafe new name"
                                     << "inactive\t-\t-\tunsafe new name\t-\t-";
        QTest::newRow("catch-up") << "catch-up"
                                  << "Next: Wed 14 May 2003 10:06 AM \u2192 LOG030514.TXT (catch-up)"
                                  << "active\t2003-05-14 10:06\t{dir}/LOG030514.TXT\tcatch-up\t-\t-";
        QTest::newRow("overdue") << "overdue"
                                 << "Next: Thu 15 May 2003 10:05 AM \u2192 LOG030515.TXT \u2014 overdue"
                                 << "active\t2003-05-15 10:05\t{dir}/LOG030515.TXT\toverdue\t-\t-";
        QTest::newRow("renamed")
            << "renamed"
            << "Next: Thu 15 May 2003 10:05 AM \u2192 LOG030515.TXT \u2014 input file missing\n"
               "Last: Wed 14 May 2003 10:05 AM, renamed to LOG030514.TXT"
            << "active\t2003-05-15 10:05\t{dir}/LOG030515.TXT\tinput file missing\t2003-05-14 10:05\t"
               "renamed to LOG030514.TXT";
        QTest::newRow("failed")
            << "failed"
            << "Next: Thu 15 May 2003 10:05 AM \u2192 LOG030515.TXT \u2014 input file missing\n"
               "Last: Wed 14 May 2003 10:05 AM, failed: in.log does not exist"
            << "active\t2003-05-15 10:05\t{dir}/LOG030515.TXT\tinput file missing\t2003-05-14 10:05\t"
               "failed: in.log does not exist";
    }
    void everyViewSaysTheSame()
    {
        QFETCH(QString, state);
        QFETCH(QString, line);
        QFETCH(QString, listLine);
        listLine.replace(QStringLiteral("{dir}"), dir->path());

        const QString input = file(QStringLiteral("in.log"));
        test::writeFile(input, "x");
        frmDocument* d = main->NewSessionWindow();
        d->Text1->setText(input);
        d->txtPreAmble->setText(QStringLiteral("LOG"));
        d->Text2->setText(QStringLiteral("TXT"));
        test::choose(d->cboHour, 9);  // 10 AM
        d->cboMin->setEditText(QStringLiteral("05"));
        d->chkCatchUp->setChecked(false);

        if (state == QLatin1String("counter")) {
            d->chkAddCounter->setChecked(true);
            test::writeFile(file(QStringLiteral("LOG030514.TXT")), "taken");
            test::writeFile(file(QStringLiteral("LOG030514-2.TXT")), "taken");
        }
        if (state == QLatin1String("unsafe"))
            d->txtPreAmble->setText(QStringLiteral("a/b"));
        if (state == QLatin1String("catch-up")) {
            // Set for 10:00 with catch-up on, activated at 9:59; the computer
            // then slept over 10:00, and no tick has come since the wake-up.
            d->cboMin->setEditText(QStringLiteral("00"));
            d->chkCatchUp->setChecked(true);
            env->clock.set({2003, 5, 14, 9, 59, 0});
        }
        if (state != QLatin1String("inactive"))
            d->cmdActivate_Click();
        if (state == QLatin1String("missing"))
            QFile::remove(input);
        if (state == QLatin1String("catch-up"))
            env->clock.set({2003, 5, 14, 10, 5, 30});
        if (state == QLatin1String("overdue")) {
            // Activated after the minute without catch-up: today's rename was missed.
            d->cmdActivate_Click();
            env->clock.set({2003, 5, 14, 10, 6, 0});
            d->cmdActivate_Click();
        }
        if (state == QLatin1String("renamed") || state == QLatin1String("failed")) {
            if (state == QLatin1String("failed"))
                QFile::remove(input);
            env->clock.set({2003, 5, 14, 10, 5, 0});
            d->Timer1_Timer();
        }
        // The change is seen at the next look, as a tick or the window being turned to would.
        d->setLastRename(d->lastRename());

        QTRY_COMPARE(plainLine(d), line);
        const QString next = line.section(QLatin1Char('\n'), 0, 0);
        const QString last = line.section(QLatin1Char('\n'), 1);
        main->showSessionsList(true);
        const SessionsList* list = main->sessionsList();
        const int row = list->rowOf(d);
        QVERIFY(row >= 0);
        const QColor warningColor = warningColour(list->palette());
        QCOMPARE(list->text(row, SessionsList::NextRename), next);
        QCOMPARE(list->text(row, SessionsList::State),
                 d->isActive() ? QStringLiteral("active") : QStringLiteral("inactive"));
        QCOMPARE(last.isEmpty() ? QString()
                                : QStringLiteral("Last: ") + list->text(row, SessionsList::LastRename) +
                         QStringLiteral(", ") + list->text(row, SessionsList::Result),
                 last);
        QCOMPARE(tipLine(d), d->isActive() ? line : QString());
        const bool warned = next.contains(QStringLiteral("\u2014"));
        QCOMPARE(list->foreground(row, SessionsList::NextRename) == warningColor, warned);
        const bool failed = last.contains(QStringLiteral("failed:"));
        QCOMPARE(list->foreground(row, SessionsList::Result) == warningColor, failed);
        QCOMPARE(d->lblNext->text().contains(QStringLiteral("\">Last:")), failed);

        // The same session saved and listed, at the same moment.
        const QString saved = file(QStringLiteral("s.stj"));
        QVERIFY(main->saveprofilesettings(saved));
        std::vector<SessionSettings> stored;
        QCOMPARE(readStoredSessions(fromQ(saved), stored), std::nullopt);
        QCOMPARE(stored.size(), std::size_t(1));
        const std::string text = listSessions(stored, env->clock.now(), env->locale).text;
        const QStringList lines = toQ(text).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(1), QStringLiteral("1\t") + listLine);
    }

    // What the next run removes, and a program holding the input open: the
    // line, the sessions list and the tray tip say it alike, and --list
    // gives the removal a line of its own after its session's.
    void tidyPreviewAndOpenFile_everyViewSaysTheSame()
    {
        const QString input = file(QStringLiteral("in.log"));
        test::writeFile(input, "x");
        test::writeFile(file(QStringLiteral("LOG030513.TXT")), "yesterday");
        frmDocument* d = main->NewSessionWindow();
        test::activateKeepingOneOldFile(d, input);

        const QString line = QStringLiteral(
            "Next: Wed 14 May 2003 10:05 AM \u2192 LOG030514.TXT, then 1 old file to the Trash");
        QTRY_COMPARE(plainLine(d), line);
        main->showSessionsList(true);
        QCOMPARE(main->sessionsList()->text(main->sessionsList()->rowOf(d), SessionsList::NextRename), line);
        QCOMPARE(tipLine(d), line);
        const QString saved = file(QStringLiteral("s.stj"));
        QVERIFY(main->saveprofilesettings(saved));
        std::vector<SessionSettings> stored;
        QCOMPARE(readStoredSessions(fromQ(saved), stored), std::nullopt);
        QStringList lines =
            toQ(listSessions(stored, env->clock.now(), env->locale).text).split(QLatin1Char('\n'));
        QCOMPARE(lines.mid(1, 2),
                 (QStringList{QStringLiteral("1\tactive\t2003-05-14 10:05\t") +
                                  file(QStringLiteral("LOG030514.TXT")) + QStringLiteral("\t\t-\t-"),
                              QStringLiteral("1.remove\ttrash\t2003-05-14 10:05\t") +
                                  file(QStringLiteral("LOG030513.TXT")) + QStringLiteral("\t")}));

#ifdef Q_OS_LINUX
        // A program that appends to the input and keeps it open.
        QProcess writer;
        writer.setStandardOutputFile(input, QIODevice::Append);
        writer.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(writer.waitForStarted());
        const QString open =
            QStringLiteral(" \u2014 input file still open by PID %1 (sleep)").arg(writer.processId());
        // The programs holding files open are looked at afresh every second or so: each tick looks again.
        QTRY_COMPARE((d->Timer1_Timer(), plainLine(d)), line + open);
        QCOMPARE(main->sessionsList()->text(main->sessionsList()->rowOf(d), SessionsList::NextRename),
                 line + open);
        QCOMPARE(tipLine(d), line + open);
        lines = toQ(listSessions(stored, env->clock.now(), env->locale).text).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(1).section(QLatin1Char('\t'), 4, 4), open.mid(3));
        writer.kill();
        writer.waitForFinished();
#endif
    }
};

QTEST_MAIN(AgreementTest)
#include "test_agreement.moc"
