#pragma once
// Whether a preamble and an extension can make a new file name beside the
// input file. Settings files come from anywhere (one opened from the file
// manager is activated at start-up), so these texts are checked before they
// are used: a separator or ".." in them would move the file elsewhere.

#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/message.h"

namespace stampel {

// Why the texts cannot be used: the error for the history entry at the tick
// (52 Bad file name or number) and the message shown at Activate.
struct NewNameProblem {
    Error error;
    Message message;
};

// Refuses a preamble or extension that holds a path separator ("/" or "\" on
// every platform, since settings files travel between systems) or a NUL
// character, or that is exactly "." or "..". nullopt when both may be used.
std::optional<NewNameProblem> CheckNewNameParts(std::string_view preamble, std::string_view extension);

// Refuses an archive folder that could lie outside the input file's folder or
// name something else: an absolute path ("/x", "\\x", "C:x"), a ".." or "."
// step, an empty step ("a//b"), a backslash or a colon (settings files travel
// between systems), or a NUL character. Steps are separated by "/"; one "/"
// at the end is allowed. Empty (no archive folder) is fine.
std::optional<NewNameProblem> CheckArchiveDir(std::string_view archiveDir);

}  // namespace stampel
