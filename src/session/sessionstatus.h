#pragma once
// What a session window shows of itself to the rest of the program: the
// sessions list, the tray icon's tip and its alert read this, and a session
// window says when it changed. Every text here comes from the session's plan
// through the words of nextruntext.h.

#include <QString>

#include <optional>

#include "core/datetime.h"

namespace stampel {

struct SessionStatus {
    QString caption;
    bool active = false;
    // The plan in one phrase ("Next: Wed 16 Dec 2026 7:05 AM → RPT261216.log",
    // "Not active", "No next rename"), and when the next rename is (active only).
    QString next;
    std::optional<LocalDateTime> nextWhen;
    // What would make that rename fail, joined with "; "; empty when nothing.
    QString warnings;
    // The last rename attempt (LastRun, LastResult): when ("Wed 4 Mar 2026
    // 10:05 AM"; empty when none is known), how it went ("renamed to ...",
    // "failed: ...", "skipped: ..."), whether it failed, and both in the one
    // phrase the next-run line shows ("Last: Wed 4 Mar 2026 10:05 AM, renamed
    // to RPT260304.log").
    QString lastTime;
    QString lastResult;
    bool lastFailed = false;
    QString last;
    QString inputFile;

    friend bool operator==(const SessionStatus&, const SessionStatus&) = default;
};

// One rename attempt, as the main window hears of it to keep failures in sight.
struct RenameReport {
    QString caption;
    bool failed = false;
    bool caughtUp = false;
    QString text;  // the history entry's text, without its timestamp
};

}  // namespace stampel
