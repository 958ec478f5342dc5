// A session window's schedule: its settings as the rename rules read them,
// the tick and Rename Now through the one rename attempt that every caller
// shares, and the next-run line.

#include <QEvent>
#include <QMetaObject>

#include "base/colours.h"
#include "base/qtstrings.h"
#include "base/seams.h"
#include "core/calendar.h"
#include "dialogs/messagebox.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "session/frmDocument.h"
#include "session/newname.h"
#include "session/nextrename.h"
#include "session/nextruntext.h"

namespace stampel {

namespace {

// An entry's text after its timestamp: " : Error: gone.log does not exist."
// gives "Error: gone.log does not exist.".
QString withoutTimestamp(const std::string& text, const std::string& timestamp)
{
    QString rest = toQ(text);
    const QString stamp = QLatin1Char(' ') + toQ(timestamp);
    if (rest.startsWith(stamp))
        rest = rest.mid(stamp.size());
    if (rest.startsWith(QLatin1String(" : ")))
        rest = rest.mid(3);
    return rest.trimmed();
}

}  // namespace

SessionRule frmDocument::rule() const
{
    SessionRule r;
    r.inputPath = fromQ(Text1->text());
    r.preamble = fromQ(txtPreAmble->text());
    r.extension = fromQ(Text2->text());
    r.hourText = fromQ(cboHour->currentText());
    r.minuteText = fromQ(cboMin->currentText());
    r.amPmText = fromQ(cboAmPm->currentText());
    r.frequencyText = fromQ(Combo1->currentText());
    r.dateFormat = static_cast<DateFormat>(std::max(0, cboDateFormat->currentIndex()));
    r.onCollision = chkAddCounter->isChecked() ? OnCollision::AddCounter : OnCollision::Fail;
    r.catchUp = chkCatchUp->isChecked();
    return r;
}

void frmDocument::setLastRename(const LocalDate& date)
{
    schedule_.lastRename = date;
    settingsEdited();
}

void frmDocument::settingsEdited()
{
    // A settings file sets a dozen controls in a row: the line is made once.
    if (updatePending_)
        return;
    updatePending_ = true;
    QMetaObject::invokeMethod(this, &frmDocument::updateSchedule, Qt::QueuedConnection);
}

void frmDocument::updateSchedule()
{
    updatePending_ = false;
    const SessionRule r = rule();
    const NextRename next = findNextRename(r, appClock().now(), schedule_.lastRename, appLocale());

    QString line = isActive() ? QStringLiteral("Next: ") + toQ(nextRunText(next, appLocale())).toHtmlEscaped()
                              : QStringLiteral("Not active");
    if (isActive() && !next.when)
        line = QStringLiteral("Next: none");
    if (!next.warnings.empty())
        line += QStringLiteral(" <span style=\"color:%1\">\u2014 %2</span>")
                    .arg(warningColour(lblNext->palette()).name(),
                         toQ(joinWarnings(next.warnings)).toHtmlEscaped());
    lblNext->setText(line);
    lblNext->setToolTip(toQ(next.newPath));

    const int format = std::max(0, cboDateFormat->currentIndex());
    Label2->setText(descriptionText(kDateFormatTexts[static_cast<std::size_t>(format)]));
    mnuActivate->setText(isActive() ? QStringLiteral("Deactivate") : QStringLiteral("Activate"));
    emit statusChanged();
}

SessionStatus frmDocument::status() const
{
    const NextRename next = findNextRename(rule(), appClock().now(), schedule_.lastRename, appLocale());
    SessionStatus s;
    s.caption = caption();
    s.active = isActive();
    s.next = toQ(nextRunText(next, appLocale()));
    s.nextWhen = next.when;
    s.warnings = toQ(joinWarnings(next.warnings));
    s.lastTime = lastTime_;
    s.lastResult = lastResult_;
    s.lastFailed = lastFailed_;
    s.inputFile = Text1->text();
    return s;
}

void frmDocument::attemptGuarded(const std::function<void()>& attempt)
{
    try {
        attempt();
    } catch (const Failure& f) {
        beep();
        reportError(ctx::Session, f.error);
    } catch (const std::exception& e) {
        beep();
        reportError(ctx::Session, Error{51, e.what()});
    }
}

void frmDocument::Timer1_Timer()
{
    attemptGuarded([this] {
        const TickStamp now = appTickSource().stamp();
        if (const auto result = tickSession(rule(), schedule_, now, appLocale()))
            reportAttempt(*result, now.wall);
    });
    // The line is looked at again at every tick, rename or not.
    updateSchedule();
}

void frmDocument::cmdRenameNow_Click()
{
    attemptGuarded([this] {
        const LocalDateTime now = appClock().now();
        const LocalDate today = now.date();
        const SessionRule r = rule();
        if (r.inputPath.empty()) {
            MessageBoxes::show(this, QStringLiteral("You forgot to select a file to rename!"));
            return;
        }
        if (const auto problem = CheckNewNameParts(r.preamble, r.extension)) {
            MessageBoxes::show(this, toQ(problem->message));
            return;
        }
        // One rename per date, and never a date before the last one.
        const LocalDate last = schedule_.lastRename;
        if (!last.isNull() && compareDates(last, today) > 0) {
            MessageBoxes::show(this,
                               QStringLiteral("The computer's clock is set before the last rename of %1 "
                                              "(%2): nothing was renamed.")
                                   .arg(caption(), toQ(isoDateText(last))));
            return;
        }
        // Renamed today already: this run saw it happen, or (after a restart)
        // the day's name is there. After a failed attempt it may be tried again.
        const bool failedToday = lastFailed_ && lastAttemptDate_ == today;
        if (last == today && !failedToday && pathExists(newPathFor(r, today))) {
            MessageBoxes::show(this,
                               QStringLiteral("%1 has renamed its file today already: %2")
                                   .arg(caption(), toQ(newPathFor(r, today))));
            return;
        }
        const RenameResult result = attemptRename(r, RenameKind::Timed, today, now, appLocale());
        schedule_.lastRename = result.lastRename;
        reportAttempt(result, now);
    });
    updateSchedule();
}

void frmDocument::reportAttempt(const RenameResult& result, const LocalDateTime& at)
{
    // A catch-up that found the day's name there reports nothing: the day was done.
    if (!result.entry)
        return;
    const std::string timestamp = formatTimestamp(at, appLocale());
    AddToHistory(result.entry->icon, result.entry->text);
    if (result.failed)
        beep();
    const bool caughtUp = result.kind == RenameKind::CatchUp && !result.failed;
    lastTime_ = toQ(timestamp);
    lastAttemptDate_ = at.date();
    lastFailed_ = result.failed;
    lastResult_ = result.failed ? withoutTimestamp(result.entry->text, timestamp)
        : caughtUp              ? QStringLiteral("caught up")
                                : QStringLiteral("done");
    emit renameReported(
        RenameReport{caption(), result.failed, caughtUp, withoutTimestamp(result.entry->text, timestamp)});
}

void frmDocument::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Files come and go while nobody looks: the line is looked at again when
    // the window is turned to.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        settingsEdited();
}

}  // namespace stampel
