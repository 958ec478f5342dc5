// A session window's schedule: its controls read into the session's model at
// every edit, the plan worked out once per change and shown in the next-run
// line and the status, the tick and Rename Now through the one rename attempt
// that every caller shares.

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <utility>

#include "base/accesskeys.h"
#include "base/colours.h"
#include "base/qtstrings.h"
#include "base/seams.h"
#include "base/translated.h"
#include "dialogs/messagebox.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "history/reported.h"
#include "session/frmDocument.h"
#include "session/nextruntext.h"
#include "session/openfiles.h"
#include "session/sessioncheck.h"
#include "session/sessiontick.h"
#include "session/undocommand.h"

namespace stampel {

void frmDocument::readControls()
{
    // Controls not made yet show nothing the model does not hold.
    if (showingValues_ || !made_)
        return;
    SessionValues v;
    v.inputFile = fromQ(Text1->text());
    v.preamble = fromQ(txtPreAmble->text());
    v.extension = fromQ(Text2->text());
    // The boxes show the placeholders "Hour" and "Min" in the reader's
    // language; the model and the settings file keep them in English.
    const auto typed = [](const QComboBox* box, const char* placeholder, const QString& shown) {
        const QString text = box->currentText();
        if (shown != QLatin1String(placeholder) && text.trimmed() == shown)
            return std::string(placeholder);
        return fromQ(text);
    };
    v.hourText = typed(cboHour, "Hour", tr("Hour", "placeholder"));
    v.minuteText = typed(cboMin, "Min", tr("Min"));
    v.amPmText = fromQ(cboAmPm->currentText());
    v.frequency = Combo1->currentIndex();
    v.dateFormat = static_cast<DateFormat>(std::max(0, cboDateFormat->currentIndex()));
    v.onCollision = chkAddCounter->isChecked() ? OnCollision::AddCounter : OnCollision::Fail;
    v.catchUp = chkCatchUp->isChecked();
    // The Tidy dialog's choices have no control in the window.
    v.tidy = model_.values().tidy;
    if (model_.setValues(v))
        schedulePlan();
}

void frmDocument::showValues()
{
    // The controls follow the model; their own signals would only read back
    // what they are given.
    if (!made_)
        return;
    const SessionValues& v = model_.values();
    showingValues_ = true;
    Text1->setText(toQ(v.inputFile));
    txtPreAmble->setText(toQ(v.preamble));
    Text2->setText(toQ(v.extension));
    const auto showText = [](QComboBox* box, const QString& t) {
        box->setCurrentIndex(box->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive));
        box->setEditText(t);
    };
    showText(cboHour, v.hourText == "Hour" ? tr("Hour", "placeholder") : toQ(v.hourText));
    showText(cboMin, v.minuteText == "Min" ? tr("Min") : toQ(v.minuteText));
    showText(cboAmPm, toQ(v.amPmText));
    Combo1->setCurrentIndex(v.frequency);
    cboDateFormat->setCurrentIndex(static_cast<int>(v.dateFormat));
    chkAddCounter->setChecked(v.onCollision == OnCollision::AddCounter);
    chkCatchUp->setChecked(v.catchUp);
    showingValues_ = false;
}

void frmDocument::setValues(const SessionValues& values)
{
    model_.setValues(values);
    showValues();
    markChanged();
    schedulePlan();
}

void frmDocument::setCaption(const QString& c)
{
    setWindowTitle(c);
    // The status names the session.
    planShown_ = false;
    schedulePlan();
}

void frmDocument::setLastRename(const LocalDate& date)
{
    model_.lastRename = date;
    schedulePlan();
}

void frmDocument::setLastRun(const LastRun& run)
{
    model_.lastRun = run;
    planShown_ = false;
    schedulePlan();
}

void frmDocument::settingsEdited()
{
    readControls();
}

namespace {

// The windows whose plan waits for the event loop, in the order they asked.
QList<QPointer<frmDocument>>& waitingPlans()
{
    static QList<QPointer<frmDocument>> waiting;
    return waiting;
}

}  // namespace

void frmDocument::schedulePlan()
{
    // A settings file sets a dozen values in a row: the plan is made once.
    if (updatePending_)
        return;
    updatePending_ = true;
    // One call for every window waiting: a settings file's thousands of
    // windows leave one event in the queue, not one each, for Qt looks
    // through the whole queue whenever a new window posts one of its own.
    QList<QPointer<frmDocument>>& waiting = waitingPlans();
    waiting.append(this);
    if (waiting.size() == 1)
        QMetaObject::invokeMethod(qApp, &frmDocument::makeWaitingPlans, Qt::QueuedConnection);
}

void frmDocument::makeWaitingPlans()
{
    const QList<QPointer<frmDocument>> waiting = std::exchange(waitingPlans(), {});
    for (const QPointer<frmDocument>& doc : waiting) {
        // A view that asked for the status has had the plan made already.
        if (doc && doc->updatePending_)
            doc->updateSchedule();
    }
}

void frmDocument::updateSchedule()
{
    replanAt(appClock().now());
}

void frmDocument::replanAt(const LocalDateTime& now)
{
    updatePending_ = false;
    SessionPlan plan = planSession(model_, now, appLocale());
    // Most ticks find nothing changed: the line and the views stay as they are.
    if (planShown_ && plan == plan_)
        return;
    plan_ = std::move(plan);
    planShown_ = true;
    showPlan();
}

namespace {

// A translated text of the session window, as the plain rules take it.
std::string shownText(const char* english)
{
    return fromQ(QCoreApplication::translate("stampel::frmDocument", english));
}

// The plan's warnings in the language of the windows, joined as
// warningsText(plan) joins them for --list.
QString shownWarnings(const SessionPlan& plan)
{
    return translated(warningMessages(plan)).join(QStringLiteral("; "));
}

}  // namespace

PlanWords frmDocument::shownWords()
{
    PlanWords w;
    w.notActive = shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "Not active"));
    w.noNextRename = shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "No next rename"));
    w.next = shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "Next: %1"));
    w.last = shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "Last: %1"));
    w.catchUp = shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", " (catch-up)"));
    w.oneOldFileToTrash =
        shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "then %1 old file to the Trash"));
    w.oldFilesToTrash =
        shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "then %1 old files to the Trash"));
    w.oneOldFileDeleted = shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "then %1 old file deleted"));
    w.oldFilesDeleted = shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "then %1 old files deleted"));
    w.makesFolder = shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "Makes the folder %1"));
    w.copiesThenEmpties = shownText(
        QT_TRANSLATE_NOOP("stampel::frmDocument", "Copies the input file, then empties it (open by %1)"));
    w.makesEmptyInput = shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "Makes a new empty %1"));
    w.deletes = shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "Deletes: %1"));
    w.toTrash = shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "To the Trash: %1"));
    w.oneMoreOldFileWaits =
        shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "%1 more old file waits for the next days"));
    w.moreOldFilesWait =
        shownText(QT_TRANSLATE_NOOP("stampel::frmDocument", "%1 more old files wait for the next days"));
    return w;
}

void frmDocument::showPlan()
{
    // The plan's fixed words in the language of the windows; the dates are
    // the user's locale's already. The sessions list, the tray tip and this
    // window show these; --list writes its own, in English.
    const LocaleFormats& locale = appLocale();
    const PlanWords words = shownWords();
    const LastRun& last = model_.lastRun;
    SessionStatus s;
    s.caption = caption();
    s.active = plan_.active;
    s.next = toQ(planSummary(plan_, locale, words));
    if (plan_.active)
        s.nextWhen = plan_.when;
    s.warnings = shownWarnings(plan_);
    s.lastTime = toQ(lastRunWhen(last, locale));
    s.lastResult = toQ(last.result);
    s.lastFailed = last.failed();
    s.last = toQ(lastRunSummary(last, locale, words));
    s.inputFile = toQ(model_.values().inputFile);
    showPlanInControls(words, s);
    if (s == status_)
        return;
    status_ = std::move(s);
    emit statusChanged();
}

void frmDocument::showPlanInControls(const PlanWords& words, const SessionStatus& s)
{
    if (!made_)
        return;
    QString line = s.next.toHtmlEscaped();
    if (!s.warnings.isEmpty())
        line += QStringLiteral(" <span style=\"color:%1\">\u2014 %2</span>")
                    .arg(warningColour(lblNext->palette()).name(), s.warnings.toHtmlEscaped());
    // The last attempt below, a failure in the warning colour.
    const QString lastLine = s.last.toHtmlEscaped();
    if (!lastLine.isEmpty())
        line += s.lastFailed ? QStringLiteral("<br><span style=\"color:%1\">%2</span>")
                                   .arg(warningColour(lblNext->palette()).name(), lastLine)
                             : QStringLiteral("<br>") + lastLine;
    if (lblNext->text() != line) {
        lblNext->setText(line);
        if (std::exchange(nextLineInSight_, false))
            layOutNextLine();
    }
    lblNext->setToolTip(nextRunToolTip(words));

    const auto format = static_cast<std::size_t>(model_.values().dateFormat);
    Label2->setText(
        descriptionText(kDateFormatTexts[std::min<std::size_t>(format, kDateFormatTexts.size() - 1)]));
    const QString activate = isActive() ? tr("De&activate") : tr("&Activate");
    cmdActivate->setText(activate);
    if (!accessKeysLive_)
        keepAccessKeyOff(cmdActivate);
    mnuActivate->setText(activate);
}

const SessionStatus& frmDocument::status()
{
    if (updatePending_ || !planShown_)
        updateSchedule();
    return status_;
}

void frmDocument::Timer1_Timer()
{
    const TickStamp now = Timer1->stamp();
    runReported(
        ctx::Session,
        [&] {
            // After a sleep or a clock set forward: what was missed meanwhile,
            // before the tick catches up today's.
            reportMissed(missedAtTick(model_, now, appLocale()), entry::Asleep, now.wall);
            if (const auto result = tickSession(model_, now, appLocale()))
                reportAttempt(*result);
        },
        [] { beep(); });
    // The disk is looked at again at every tick, rename or not.
    replanAt(now.wall);
}

void frmDocument::cmdRenameNow_Click()
{
    const LocalDateTime now = appClock().now();
    runReported(
        ctx::Session,
        [&] {
            const LocalDate today = now.date();
            const RenameNowDecision decision = decideRenameNow(model_, fromQ(caption()), today);
            if (!decision.refusal.empty()) {
                MessageBoxes::show(this, translated(decision.refusal));
                return;
            }
            const RenameResult result = attemptRename(model_, RenameKind::Timed, today, now, appLocale());
            recordAttempt(model_, result);
            reportAttempt(result);
        },
        [] { beep(); });
    replanAt(appClock().now());
}

void frmDocument::reportAttempt(const RenameResult& result)
{
    // The last attempt is part of what the views show.
    planShown_ = false;
    // A catch-up that found the day's name there reports nothing: the day was done.
    if (!result.entry)
        return;
    // A journalled rename's entry offers its undo.
    AddToHistory(result.entry->icon, result.entry->text,
                 result.journalId.empty() ? QString() : renameTag(result.journalId));
    for (const HistoryLine& more : result.more)
        AddToHistory(more.icon, more.text);
    if (result.failed)
        beep();
    const bool caughtUp = result.kind == RenameKind::CatchUp && !result.failed;
    emit renameReported(RenameReport{caption(), result.failed, caughtUp, toQ(result.summary())});
}

void frmDocument::reportMissed(const std::vector<LocalDate>& missed, const char* why,
                               const LocalDateTime& now)
{
    if (missed.empty())
        return;
    const LocaleFormats& locale = appLocale();
    AddToHistory(IconError,
                 entry::missedRenames(formatTimestamp(now, locale), fromQ(caption()), missed.size(),
                                      missedDatesText(missed, now, locale), why));
}

void frmDocument::reportMissedSinceLastRun()
{
    const LocalDateTime now = appClock().now();
    runReported(ctx::Session,
                [&] { reportMissed(missedSinceLastRun(model_, now, appLocale()), entry::NotRunning, now); });
}

void frmDocument::cmdCheck_Click()
{
    runReported(ctx::Session, [this] {
        // What the controls show now, not what the last edit left pending.
        readControls();
        const std::vector<Message> findings = checkSession(model_, appClock().now(), appLocale());
        QString text;
        if (findings.empty()) {
            text = tr("%1: ok. Nothing found that would make the next rename fail.").arg(caption());
        } else {
            text = tr("%1: the next rename could fail:").arg(caption());
            for (const QString& f : translated(findings))
                text += QStringLiteral("\n\u2022 ") + f;
        }
        MessageBoxes::show(this, text, findings.empty() ? QMessageBox::Information : QMessageBox::Warning,
                           QMessageBox::Ok, tr("Check %1").arg(caption()));
    });
    replanAt(appClock().now());
}

void frmDocument::mnuUndoLast_Click()
{
    runReported(ctx::Session, [this] { undoLastRenameOf(this, model_.values().inputFile); });
    // Undo never re-arms the day: LastRename stays; only the disk changed.
    replanAt(appClock().now());
}

void frmDocument::layOutNextLine()
{
    // Hidden, it is laid out again once it shows, at its size then.
    if (made_ && lblNext->isVisible())
        lblNext->heightForWidth(lblNext->width());
}

void frmDocument::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Files come and go while nobody looks: the line is looked at again when
    // the window is turned to.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        schedulePlan();
}

}  // namespace stampel
