#include "session/sessiontick.h"

#include <algorithm>

#include "session/planner.h"

namespace stampel {

namespace {

// Looks come at least this often, so that a wake-up or a clock that was set
// is seen within seconds rather than at the next whole minute.
constexpr int kLongestLookGapMs = 5000;
// Past the minute's start, so a tick never lands just before it.
constexpr int kPastMinuteMs = 20;

bool sameMinute(const LocalDateTime& a, const LocalDateTime& b)
{
    return a.date() == b.date() && a.hour == b.hour && a.minute == b.minute;
}

}  // namespace

bool TickPacer::isTick(const TickStamp& now)
{
    const bool tick = first_ || !sameMinute(now.wall, lastTick_.wall) || !ranContinuously(lastLook_, now);
    first_ = false;
    lastLook_ = now;
    if (tick)
        lastTick_ = now;
    return tick;
}

int TickPacer::msToNextLook(const TickStamp& now)
{
    const std::int64_t msInSecond = ((now.systemMs % 1000) + 1000) % 1000;
    const std::int64_t toMinute = (59 - now.wall.second) * 1000 + (1000 - msInSecond) + kPastMinuteMs;
    return static_cast<int>(std::min<std::int64_t>(toMinute, kLongestLookGapMs));
}

std::vector<LocalDate> missedAtTick(const SessionModel& session, const TickStamp& now,
                                    const LocaleFormats& locale)
{
    if (!session.previousTick || ranContinuously(*session.previousTick, now))
        return {};
    return missedRenames(session, session.previousTick->wall, now.wall, locale);
}

std::optional<RenameResult> tickSession(SessionModel& session, const TickStamp& now,
                                        const LocaleFormats& locale)
{
    std::optional<LocalDateTime> previousWall;
    bool continuous = false;
    if (session.previousTick) {
        previousWall = session.previousTick->wall;
        continuous = ranContinuously(*session.previousTick, now);
    }
    session.previousTick = now;
    const RenameDue due = decideRename(session, previousWall, continuous, now.wall, locale);
    if (!due.due())
        return std::nullopt;
    // From here the attempt counts for its date, whatever comes of it.
    RenameResult result =
        attemptRename(session, due.kind == DueKind::CatchUp ? RenameKind::CatchUp : RenameKind::Timed,
                      due.date, now.wall, locale);
    recordAttempt(session, result);
    return result;
}

}  // namespace stampel
