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

// The same tick for a caller that keeps the tick before itself: the wall time
// of that tick (none right after activation or loading) and whether time ran
// on without a break since (ranContinuously). Updates lastRename after an attempt.
std::optional<RenameResult> tickSessionAt(const SessionRule& rule, LocalDate& lastRename,
                                          const std::optional<LocalDateTime>& previousTick, bool continuous,
                                          const LocalDateTime& now, const LocaleFormats& locale);

// When to look at the clocks and when to tick, for a loop that runs sessions:
// a tick at the start of each minute, and one at once when the clocks no
// longer agree since the last look (the computer woke up, the clock was set).
// Looks come at least every few seconds, so that is seen soon.
class TickPacer {
public:
    // The loop's first look; the first tick comes at once.
    explicit TickPacer(const TickStamp& start) : lastTick_(start), lastLook_(start), first_(true) {}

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
