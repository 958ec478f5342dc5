#pragma once
// The exit statuses of the modes that run without a window, the same for
// `--list`, `--check` and `--headless`, for scripts and service managers.

namespace stampel {

enum ExitStatus : int {
    kExitAllWell = 0,  // every session well
    kExitTrouble = 1,  // something failed, or would fail
    kExitNothingDone = 2,  // nothing was attempted: a bad command line, a file that cannot be read
    kExitLocked = 3,  // another run holds the settings file's lock
};

}  // namespace stampel
