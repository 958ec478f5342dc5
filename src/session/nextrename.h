#pragma once
// When a session renames next and what the file will then be called, and
// what would make that rename fail, for the next-run line of a session window
// and for `stampel --list`.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "session/sessionrule.h"

namespace stampel {

// The warnings, each a short text.
namespace warning {
inline constexpr const char* TimeNotSet = "time not set";
inline constexpr const char* TimeNotValid = "time not valid";
inline constexpr const char* NeverDue = "frequency never due";
inline constexpr const char* NoInputFile = "no input file";
inline constexpr const char* InputMissing = "input file missing";
inline constexpr const char* NameTaken = "new name already taken";
}  // namespace warning

struct NextRename {
    // The first due minute after the current one; none when the time is not
    // set or not valid, or the frequency matches no day.
    std::optional<LocalDateTime> when;
    bool catchUp = false;  // `when` is the next tick catching up today's missed rename
    std::string newPath;  // the new name at that date; empty without `when`
    std::vector<const char*> warnings;
};

// Whether a path names something; the file system's answer by default.
using PathExists = std::function<bool(const std::string&)>;
bool pathExists(const std::string& path);

// Looks at the minutes after now's minute: a pending catch-up (catch-up on,
// today's set time passed, no attempt today) comes at the next minute;
// otherwise the set time of the first matching day that lies after the
// current minute and after lastRename. The warnings: the time, a frequency
// that matches no day, an input path that is empty or names nothing, and
// (unless the session adds a counter) a new name that is already taken.
NextRename findNextRename(const SessionRule& rule, const LocalDateTime& now, const LocalDate& lastRename,
                          const LocaleFormats& locale, const PathExists& exists = pathExists);

// The warnings joined with "; ", for one line of text.
std::string joinWarnings(const std::vector<const char*>& warnings);

}  // namespace stampel
