#pragma once
// The sessions of a settings file read without any window, for the programs
// that run with no display (`--list`, `--headless`), and the one key such a
// program writes back: a session's LastRename.

#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/error.h"
#include "session/sessionrule.h"
#include "settings/stjformat.h"

namespace stampel {

// Reads the file's sessions 1..NumSessions by the reader's rules. A missing
// file is a failure here (53 File not found): the file was named on purpose.
// On a failure `sessions` holds the sessions read whole before it.
std::optional<Error> readStoredSessions(const std::string& path, std::vector<SessionSettings>& sessions);

// A stored session as the rename rules read it, with the texts its window's
// lists would show for the stored positions (none for -1 or a position
// beyond the list).
SessionRule ruleFromStored(const SessionSettings& s);

// Sets LastRename of section Session<number> to `date` and changes nothing
// else of the file: one read-modify-write with the atomic writer. A file that
// is gone is not made anew (53 File not found).
std::optional<Error> writeLastRename(const std::string& path, int number, const LocalDate& date);

}  // namespace stampel
