#pragma once
// A session window: one scheduled rename job. Its controls are what a person
// edits; every edit goes at once into the session's typed model, from which
// the tick, the views and the settings file read it.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <vector>

#include "core/datetime.h"
#include "core/error.h"
#include "session/minuteticker.h"
#include "session/nextruntext.h"
#include "session/planner.h"
#include "session/renameattempt.h"
#include "session/sessionmodel.h"
#include "session/sessionstatus.h"

namespace stampel {

class frmDocument;

// A control of a session window. The controls are made when the window is
// first seen (painted or activated) or first asked for: a window hidden
// behind others runs its schedule from its model and costs no controls.
// Asking for a control makes them all.
template <typename T>
class Control {
public:
    explicit Control(frmDocument* owner) : owner_(owner) {}
    Control& operator=(T* made)
    {
        made_ = made;
        return *this;
    }
    T* get() const;
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

private:
    frmDocument* owner_;
    T* made_ = nullptr;
};

class frmDocument : public QWidget {
    Q_OBJECT
public:
    explicit frmDocument(QWidget* parent = nullptr);

    // The caption names the session in history entries and the save prompt;
    // NewSessionWindow gives it ("File Stampel 1", ...).
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& c);

    bool isActive() const { return model_.active; }

    // The window's access keys, listed with Qt only while a person can reach
    // the window (see base/accesskeys.h); live from the start.
    void setAccessKeysLive(bool live);

    // Activate or deactivate, after checking that a time and a file are set.
    // Activating looks at the schedule at once: a missed rename of today is
    // caught up there and then.
    void cmdActivate_Click();
    // One tick: the schedule's decision and, when a rename is due, the attempt.
    void Timer1_Timer();
    // Renames the input file now, with today's date, as the set time would,
    // and counts as the day's rename.
    void cmdRenameNow_Click();
    // The input file browse.
    void cmdInput_Click();
    // Opens the Tidy dialog (window-modal, it does not wait): OK puts its
    // choices into the session.
    void cmdTidy_Click();
    // The Tidy dialog while it is open; null otherwise.
    class TidyDialog* tidyDialog() const;
    // Check: every reason the next rename could fail, looked at now, in a
    // message box ("ok" when there is none).
    void cmdCheck_Click();
    // Undo the last rename: the newest journalled rename of the input file
    // goes back, when the file is still the one renamed and the old name free.
    void mnuUndoLast_Click();
    // Writes one history entry when the session missed renames while the
    // program was not running (since its LastRun); at start-up, before the
    // session is activated.
    void reportMissedSinceLastRun();
    // The disk may have changed (an undo): the plan is looked at again.
    void lookAgain() { schedulePlan(); }

    // The session: its values as edited, its state, and what comes next.
    const SessionModel& model() const { return model_; }
    const SessionPlan& plan() const { return plan_; }
    // Values from elsewhere (a settings file): the controls show them, and
    // the settings count as changed as after an edit.
    void setValues(const SessionValues& values);
    // The date of the last rename attempt (LastRename); null for none.
    LocalDate lastRename() const { return model_.lastRename; }
    void setLastRename(const LocalDate& date);
    // The last rename attempt (LastRun, LastResult).
    void setLastRun(const LastRun& run);
    // Marked for activation at start-up, which has not reached it yet: it is
    // saved as active all the same.
    void setActivationPending(bool pending) { model_.activationPending = pending; }

    Control<QGroupBox> Frame1{this};
    Control<QLabel> Label1{this};
    Control<QLineEdit> Text1{this};
    Control<QToolButton> cmdInput{this};
    Control<QLabel> Label7{this};
    Control<QLineEdit> txtPreAmble{this};
    Control<QLabel> Label3{this};
    Control<QLineEdit> Text2{this};
    Control<QLabel> Label8{this};
    Control<QComboBox> cboDateFormat{this};  // DateFormat: kDateFormatTexts
    Control<QCheckBox> chkAddCounter{this};  // OnCollision: checked is 1, add a counter
    Control<QGroupBox> Frame2{this};
    Control<QLabel> Label6{this};
    Control<QComboBox> cboHour{this};
    Control<QLabel> Label5{this};
    Control<QComboBox> cboMin{this};
    Control<QComboBox> cboAmPm{this};
    Control<QLabel> Label4{this};
    Control<QComboBox> Combo1{this};
    Control<QPushButton> cmdActivate{this};
    Control<QPushButton> cmdRenameNow{this};
    Control<QPushButton> cmdCheck{this};
    Control<QCheckBox> chkCatchUp{this};  // CatchUp
    // The Tidy dialog's button: old files, the archive folder, a fresh input
    // file, a file still open (KeepCount ... WhenOpen).
    Control<QPushButton> cmdTidy{this};
    // The next-run line: when the next rename will be, and what would fail it.
    Control<QLabel> lblNext{this};
    Control<QLabel> Label2{this};
    // The window's own menu (right click): Rename Now, Activate/Deactivate,
    // Check, Undo the last rename.
    Control<QAction> mnuRenameNow{this};
    Control<QAction> mnuActivate{this};
    Control<QAction> mnuCheck{this};
    Control<QAction> mnuUndoLast{this};
    // Enabled while the session is active; ticks at the start of every minute.
    MinuteTimer* Timer1;

    // The outer size of a new session window, in pixels: the designed size,
    // taller by what the description needs in the desktop's font.
    QSize designSize() const;

    // The closing step: offers to save unsaved settings, then forgets the
    // current settings file as far as the main window's caption goes. False
    // when the program was told to end while it asked: it then stops there.
    bool Form_Unload();
    // The closing step has run and the window was let go: it only waits for
    // its frame to be deleted (at the program's end, with the main window).
    bool isClosed() const { return closed_; }

    // The controls are made (see Control).
    bool controlsMade() const { return made_; }
    // Makes the controls now, showing the model's values and plan.
    void makeControls();

    // What the sessions list and the tray icon show of this session, as
    // worked out at the last change (a change still waiting to be worked out
    // is worked out first).
    const SessionStatus& status();

    // Works out now the plans that new or changed windows left for the event
    // loop: before the main window first shows, so that its first picture
    // has them.
    static void makeWaitingPlans();

signals:
    // What status() gives has changed: after an edit, an activation, a
    // rename, or a tick that found the disk changed.
    void statusChanged();
    // A rename attempt was made, at the set time, by Rename Now or to catch up.
    void renameReported(const stampel::RenameReport& report);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The description below the next-run line, for a date format.
    static QString descriptionText(std::string_view dateFormat);
    // What the window's size depends on besides the design (see designSize).
    QString extrasKey() const;
    // A place and size of the design, in twips, in this window's pixels.
    QRect twips(int left, int top, int width, int height) const;
    void markChanged();
    // Made once the controls exist: the choices of the date, the taken name
    // and catch-up, Rename Now, the next-run line and the window's menu.
    void createScheduleControls();
    // The Tidy button beside the frequency.
    void createTidyControls();
    void fitLongerTexts();
    // The Tidy dialog's choices, accepted.
    void setTidyValues(const TidyValues& tidy);
    // The next-run line's tooltip: the new path, and what the next run does
    // to the session's files besides.
    // The words of the next-run line and its tooltip in the language of the windows.
    static PlanWords shownWords();
    QString nextRunToolTip(const PlanWords& words) const;
    // Every control's access key (its label's, as the label's buddy), its
    // name for screen readers, and the order Tab takes through them all.
    void setUpKeyboardAndNames();
    // An edit of a control: the model takes the values at once; the plan and
    // what shows it follow once for a burst of edits, when the event loop
    // next runs.
    void settingsEdited();
    void readControls();
    void showValues();
    // The plan follows when the event loop next runs; the plans of every
    // window that scheduled one are made there in one go (makeWaitingPlans).
    void schedulePlan();
    void updateSchedule();
    // The plan worked out afresh at `now`, and every view of it brought up to date.
    void replanAt(const LocalDateTime& now);
    void showPlan();
    // The next-run line, the description and Activate's caption, from the
    // plan and the status worked out from it.
    void showPlanInControls(const PlanWords& words, const SessionStatus& status);
    // Lays the next-run line out now, where it is on the screen: a rich text
    // label lays out its text where it is next drawn and asks from there to
    // be drawn once more.
    void layOutNextLine();
    // The next-run line's label, which notes when it is drawn (nextLineInSight_).
    class NextLineLabel;
    // Drawn since its text last changed, or about to be (its window has just
    // shown): then a new text is laid out at once. A line out of sight (under
    // other windows, say) is laid out only as it is drawn again: with a
    // thousand windows at a due minute that is most of them.
    bool nextLineInSight_ = false;
    // The attempt's entry, its beep, and what the status and the main window hear of it.
    void reportAttempt(const RenameResult& result);
    // Null once the dialog is gone, also while this window is being destroyed.
    QPointer<class TidyDialog> tidyDialog_;
    // One entry for renames missed since `since`, or none.
    void reportMissed(const std::vector<LocalDate>& missed, const char* why, const LocalDateTime& now);
    SessionModel model_;
    SessionPlan plan_;
    SessionStatus status_;
    bool planShown_ = false;
    bool made_ = false;
    bool making_ = false;
    bool makeQueued_ = false;
    bool accessKeysLive_ = true;
    bool updatePending_ = false;
    bool showingValues_ = false;
    bool unloaded_ = false;
    bool closed_ = false;
    int extraHeight_ = 0;
    int extraWidth_ = 0;  // wider than the design for longer texts (other languages)
    double scale_ = 1.0;  // this window's font against the design's
};

template <typename T>
T* Control<T>::get() const
{
    if (!made_)
        owner_->makeControls();
    return made_;
}

}  // namespace stampel
