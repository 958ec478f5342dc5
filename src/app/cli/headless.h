#pragma once
// `stampel --headless FILE`: the active sessions of a settings file, run with
// no window and no display, for a machine without a desktop.

#include <string>

namespace stampel {

// Runs FILE's sessions stored with AutoActivate=1 by the same rules as the
// session windows, ticking at the start of each minute, and at once on start,
// after the computer wakes and after the clock is set. Each history entry is
// written as one line on standard output; at the start, and after the
// computer wakes, a session that missed renames says so in one entry. Of FILE
// only the sessions' LastRename, LastRun and LastResult keys are written.
// SIGTERM, SIGINT and SIGHUP (on Windows the console's Ctrl+C, its closing,
// log-off and shut-down) end it: with 0 when all went well, 1 when a rename
// failed, a session could not be run or a key could not be written. It ends at
// once, with a message on standard error, for a second run on the same FILE
// (3), a file that cannot be read (2) and a file without a session to run (1).
// Where standard output or error goes to the systemd journal, failures carry
// its error priority ("<3>") and warnings its warning priority ("<4>").
int runHeadless(const std::string& path);

}  // namespace stampel
