#pragma once
// A session's plan as words, the same in every view: the next-run line of its
// window, its row in the sessions list and its line in the tray icon's tip.
// "Next: Wed 16 Dec 2026 7:05 AM → RPT261216.log", the weekday and month named
// and the time written as the user's language does; "Not active"; "No next
// rename".

#include <string>
#include <vector>

#include "core/datetime.h"
#include "session/planner.h"

namespace stampel {

// The fixed words of these texts, each a pattern with %1 where a date, a
// name, a path or a count goes: English, unless a view gives them in the
// language of its windows.
struct PlanWords {
    std::string notActive = "Not active";
    std::string noNextRename = "No next rename";
    std::string next = "Next: %1";
    std::string last = "Last: %1";
    std::string catchUp = " (catch-up)";
    std::string oneOldFileToTrash = "then %1 old file to the Trash";
    std::string oldFilesToTrash = "then %1 old files to the Trash";
    std::string oneOldFileDeleted = "then %1 old file deleted";
    std::string oldFilesDeleted = "then %1 old files deleted";
    std::string makesFolder = "Makes the folder %1";
    std::string copiesThenEmpties = "Copies the input file, then empties it (open by %1)";
    std::string makesEmptyInput = "Makes a new empty %1";
    std::string deletes = "Deletes: %1";
    std::string toTrash = "To the Trash: %1";
    std::string oneMoreOldFileWaits = "%1 more old file waits for the next days";
    std::string moreOldFilesWait = "%1 more old files wait for the next days";
};

// The English words, which --list and the tests read.
const PlanWords& englishPlanWords();

// The time part of the user's long time pattern without its seconds:
// "h:mm:ss AP" gives "h:mm AP", "HH:mm:ss" gives "HH:mm".
std::string shortTimePattern(const std::string& longTime);

// "Wed 16 Dec 2026 7:05 AM" in United States English.
std::string nextRunWhen(const LocalDateTime& when, const LocaleFormats& locale);

// When and the new file's name (without its folder): "Wed 16 Dec 2026 7:05 AM
// → RPT261216.log", with " (catch-up)" when it catches up today's missed
// rename, and the old files it removes (filePreviewNote) after a comma;
// empty when there is no next rename.
std::string nextRunText(const SessionPlan& plan, const LocaleFormats& locale,
                        const PlanWords& words = englishPlanWords());

// The state in one phrase: "Not active", "Next: " and nextRunText(), or "No
// next rename" for an active session that has none.
std::string planSummary(const SessionPlan& plan, const LocaleFormats& locale,
                        const PlanWords& words = englishPlanWords());

// The old files the next run removes, in a few words: "then 2 old files to
// the Trash", "then 1 old file deleted"; empty for none.
std::string filePreviewNote(const SessionPlan& plan, const PlanWords& words = englishPlanWords());

// What the next run does to the session's files besides the rename, one line
// each, for the next-run line's tooltip: "Makes the folder /x/old",
// "Copies /x/app.log, then empties it (open by PID 4242 (python3))", "Makes a
// new empty /x/app.log", "To the Trash: /x/RPT261201.log", "Deletes:
// /x/RPT261201.log", "3 more old files wait for the next days". None without
// a next rename.
std::vector<std::string> filePreviewLines(const SessionPlan& plan,
                                          const PlanWords& words = englishPlanWords());

// When the last rename attempt was made, as nextRunWhen writes it; empty
// when none is known.
std::string lastRunWhen(const LastRun& run, const LocaleFormats& locale);

// The last rename attempt in one phrase: "Last: Tue 15 Dec 2026 7:05 AM,
// renamed to RPT261215.log"; empty when none is known.
std::string lastRunSummary(const LastRun& run, const LocaleFormats& locale,
                           const PlanWords& words = englishPlanWords());

// The dates of missed renames as a history entry names them: "13 Dec, 14
// Dec", the year added to a date of another year than `now`'s; of more than
// five, the first three, an ellipsis and the last.
std::string missedDatesText(const std::vector<LocalDate>& dates, const LocalDateTime& now,
                            const LocaleFormats& locale);

}  // namespace stampel
