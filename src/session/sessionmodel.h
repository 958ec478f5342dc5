#pragma once
// One session, typed: the values a person edits in its window (or a settings
// file holds), read once where they enter and kept here, with what is worked
// out from them (the set time, whether the new name's parts are safe) and
// the session's state (active, the last rename, the tick before). Every view
// and every runner reads a session from here, never from a window's controls.

#include <optional>
#include <string>
#include <string_view>

#include "core/datetime.h"
#include "core/systemclock.h"
#include "session/newname.h"
#include "session/sessionrule.h"
#include "session/tidy.h"

namespace stampel {

// The values as edited: the texts as typed or chosen, the list positions of
// the lists that take no typing.
struct SessionValues {
    std::string inputFile;  // Text1
    std::string preamble;  // txtPreAmble
    std::string extension;  // Text2; empty means "txt"
    std::string hourText = "Hour";  // cboHour: "1".."12", typed, or the placeholder
    std::string minuteText = "Min";  // cboMin: "00".."55", typed, or the placeholder
    std::string amPmText = "AM";  // cboAmPm: "AM", "PM", or typed
    int frequency = 0;  // Combo1: a position of kFrequencyTexts, -1 none
    DateFormat dateFormat = DateFormat::YYMMDD;  // cboDateFormat
    OnCollision onCollision = OnCollision::Fail;  // chkAddCounter
    bool catchUp = true;  // chkCatchUp; a new window catches up
    // Old dated files, the archive folder, a fresh input file, a file still
    // open: the Tidy dialog's choices.
    TidyValues tidy{};

    friend bool operator==(const SessionValues&, const SessionValues&) = default;
};

// The frequency's text as its list shows it; empty for no position.
std::string_view frequencyText(int frequency);

// The last rename attempt, as every view shows it and the settings file
// keeps it (LastRun, LastResult): when it was made, to the minute, and how it
// went, in the words the views show: "renamed to RPT261216.log", "renamed to
// RPT261216.log (caught up)", "failed: report.log does not exist",
// "skipped: RPT261216.log is there already".
struct LastRun {
    std::optional<LocalDateTime> when;  // none: no attempt known
    std::string result;

    bool known() const { return when.has_value(); }
    bool failed() const { return result.rfind(kFailedPrefix, 0) == 0; }
    bool skipped() const { return result.rfind(kSkippedPrefix, 0) == 0; }

    static constexpr std::string_view kRenamedPrefix = "renamed to ";
    static constexpr std::string_view kFailedPrefix = "failed: ";
    static constexpr std::string_view kSkippedPrefix = "skipped: ";
    friend bool operator==(const LastRun&, const LastRun&) = default;
};

class SessionModel {
public:
    SessionModel() { parse(); }
    explicit SessionModel(SessionValues values) : values_(std::move(values)) { parse(); }

    const SessionValues& values() const { return values_; }
    // New values: what is worked out from them is worked out again, once.
    // False when nothing changed.
    bool setValues(const SessionValues& values);

    // Worked out from the values.
    const SetTime& time() const { return time_; }
    std::string_view frequencyText() const { return stampel::frequencyText(values_.frequency); }
    // Why the preamble, extension or archive folder cannot make a name beside
    // the input file (or in its archive folder).
    const std::optional<NewNameProblem>& nameProblem() const { return nameProblem_; }

    // The state.
    bool active = false;
    // Marked for activation at start-up, which has not reached it yet: it is
    // saved as active all the same.
    bool activationPending = false;
    // The date of the last rename attempt (LastRename); null for none.
    LocalDate lastRename;
    // The tick before; none right after the session was activated or loaded,
    // so that the first tick catches up at once (with catch-up on) and does
    // not take the minute of activation for a due minute.
    std::optional<TickStamp> previousTick;
    // The last rename attempt (LastRun, LastResult), of this run or one before.
    LastRun lastRun;
    // Old files removed on one day (in this run), against kRemovalsPerDay.
    struct RemovedOn {
        LocalDate date;
        int count = 0;
    } removedOn;
    // How many more files the session may remove on `date`.
    int removalAllowance(const LocalDate& date) const;

private:
    void parse();

    SessionValues values_;
    SetTime time_;
    std::optional<NewNameProblem> nameProblem_;
};

// The new path for `date` in the session's date format, with a counter of 2
// or more when given; in the archive folder when the session has one.
std::string newPathFor(const SessionModel& session, const LocalDate& date, int counter = 1);

}  // namespace stampel
