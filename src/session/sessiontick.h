#pragma once
// What an active session does at each tick, for a session window's timer and
// for the headless runner alike: decide with decideRename, and when the
// rename is due, make the attempt with attemptRename.

#include <optional>

#include "core/systemclock.h"
#include "session/duedecision.h"
#include "session/renameattempt.h"

namespace stampel {

// What a session keeps from one tick to the next.
struct SessionSchedule {
    // The tick before; none right after the session was activated or loaded,
    // so that the first tick catches up at once (with catch-up on) and does not
    // take the minute of activation for a due minute.
    std::optional<TickStamp> previousTick;
    // The date of the last rename attempt (the LastRename key); null for none.
    LocalDate lastRename;

    // Activating the session: the next tick is its first.
    void restart() { previousTick.reset(); }
};

// One tick at `now`: the decision, and the attempt when it is due. Updates
// schedule (the tick, and lastRename after an attempt). Returns the attempt's
// result, or none when nothing was due. Ticks come at the start of each
// minute, and right away on activation, at start-up, and when the computer
// wakes up or the clock is set.
std::optional<RenameResult> tickSession(const SessionRule& rule, SessionSchedule& schedule,
                                        const TickStamp& now, const LocaleFormats& locale);

}  // namespace stampel
