#pragma once
// The sessions of a settings file read without any window, for the programs
// that run with no display (`--list`, `--headless`), and the keys such a
// program writes back: a session's LastRename, LastRun and LastResult.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/error.h"
#include "session/planner.h"
#include "session/sessionmodel.h"
#include "settings/stjformat.h"

namespace stampel {

// Reads the file's sessions 1..NumSessions by the reader's rules. A missing
// file is a failure here (53 File not found): the file was named on purpose.
// On a failure `sessions` holds the sessions read whole before it.
std::optional<Error> readStoredSessions(const std::string& path, std::vector<SessionSettings>& sessions);

// A stored session's values as its window shows them: the texts its lists
// show for the stored positions (empty for -1 or a position beyond the list).
SessionValues valuesFromStored(const SessionSettings& s);
// The same with the session's last rename; inactive (what runs is the
// runner's to decide, by the file's AutoActivate and the planner's checks).
SessionModel modelFromStored(const SessionSettings& s);

// A stored session as a start-up leaves it: active when the file marks it so
// and Activate takes it (`refusal` says why not, for one marked active).
SessionModel startedFromStored(const SessionSettings& s, std::optional<Refusal>* refusal = nullptr);

// A session as it is stored: the hour as its list position (a typed hour that
// means one of the list's hours, "07" or " 7", as that hour's position),
// AM/PM as its position, -1 for a text that is none of the list's.
SessionSettings storedFromModel(const SessionModel& m);

// The texts of the hour and AM/PM lists at a stored position; empty for -1
// or a position beyond the list.
std::string hourListText(int position);
std::string amPmListText(int position);

// The list position of an hour text, as above; -1 for none.
int hourListPosition(std::string_view hourText);

// Sets what an attempt changes in section Session<number>: LastRename, and
// LastRun and LastResult of the session's last run (left as they are when it
// has none), and changes nothing else of the file: one read-modify-write with
// the atomic writer. A file that is gone is not made anew (53 File not found).
std::optional<Error> writeLastAttempt(const std::string& path, int number, const SessionModel& session);

}  // namespace stampel
