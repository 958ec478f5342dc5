#pragma once
// `stampel --headless FILE`: the active sessions of a settings file, run with
// no window and no display, for a machine without a desktop.

#include <string>

namespace stampel {

// Runs FILE's sessions stored with AutoActivate=1 by the same rules as the
// session windows, ticking at the start of each minute, and at once on start,
// after the computer wakes and after the clock is set. Each history entry is
// written as one line on standard output. Of FILE only the sessions'
// LastRename keys are written. SIGTERM, SIGINT and SIGHUP (on Windows the
// console's Ctrl+C, its closing, log-off and shut-down) end it with 0. A
// second run on the same FILE, a file that cannot be read and a file without
// a session to run end it at once with a message on standard error and 1.
int runHeadless(const std::string& path);

}  // namespace stampel
