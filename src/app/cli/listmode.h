#pragma once
// `stampel --list FILE`: the sessions of a settings file, one line each, with
// their next rename and their last one; `stampel --check FILE`: every reason
// each session's next rename could fail. Both run before any window system is
// touched, so they work where there is no display at all.

#include <optional>
#include <string>

#include "core/datetime.h"

namespace stampel {

// The most renames --count lists per session.
inline constexpr int kMaxListCount = 1000;

struct ListOptions {
    // Plan as if it were this moment (--at); none: now.
    std::optional<LocalDateTime> at;
    // Each session's next this many renames (--count).
    int count = 1;
};

// Prints the list on standard output. Returns 0 when every active session
// is well, 1 when one would fail or missed its rename, or its last attempt
// failed (also for a file with a bad value, after the sessions read before
// it), and 2 for a file that cannot be read (a message on standard error).
int runListMode(const std::string& path, const ListOptions& options = {});

// Prints a header line, then for each session one line per finding ("1\tok"
// when there is none). Returns 0 when no session has a finding, 1 when one
// has (or the file has a bad value, after the sessions read before it), and
// 2 for a file that cannot be read.
int runCheckMode(const std::string& path);

}  // namespace stampel
