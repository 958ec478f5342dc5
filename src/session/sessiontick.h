#pragma once
// What an active session does at each tick, for the windowed program and the
// headless runner alike: decide with the planner's decideRename, and when the
// rename is due, make the attempt with attemptRename. And when ticks come: the
// one pacing of ticks that both share, which tells a clock that jumped (the
// computer slept, the clock was set) from a tick that is merely late.

#include <optional>
#include <vector>

#include "core/systemclock.h"
#include "session/renameattempt.h"
#include "session/sessionmodel.h"

namespace stampel {

// One tick at `now`: the decision, and the attempt when it is due. Updates
// the session's tick before, and its last rename and last attempt after an
// attempt. Returns the attempt's result, or none when nothing was due. Ticks
// come at the start of each minute, and right away on activation, at
// start-up, and when the computer wakes up or the clock is set.
std::optional<RenameResult> tickSession(SessionModel& session, const TickStamp& now,
                                        const LocaleFormats& locale);

// What the session missed while the computer slept or its clock jumped
// forward: at a tick that follows a break in time since the tick before, the
// planner's missedRenames between the two. Call it before tickSession, which
// moves the tick before on. None at a tick after time ran on without a break.
std::vector<LocalDate> missedAtTick(const SessionModel& session, const TickStamp& now,
                                    const LocaleFormats& locale);

// When to look at the clocks and when to tick, for a loop that runs sessions:
// a tick at the start of each minute, and one at once when the clocks no
// longer agree since the last look (the computer woke up, the clock was set).
// Looks come at least every few seconds, so that is seen soon.
class TickPacer {
public:
    // The loop's first look; the first tick comes at once.
    explicit TickPacer(const TickStamp& start) : lastTick_(start), lastLook_(start), first_(true) {}
    TickPacer() : first_(true) {}

    // Whether this look is a tick: the first look, a new minute since the last
    // tick, or a break in time since the last look.
    bool isTick(const TickStamp& now);

    // Milliseconds from `now` until the next look: the start of the next minute
    // (just past it), or sooner.
    static int msToNextLook(const TickStamp& now);

private:
    TickStamp lastTick_;
    TickStamp lastLook_;
    bool first_;
};

}  // namespace stampel
