#include "session/sessiontick.h"

namespace stampel {

std::optional<RenameResult> tickSession(const SessionRule& rule, SessionSchedule& schedule,
                                        const TickStamp& now, const LocaleFormats& locale)
{
    std::optional<LocalDateTime> previousWall;
    bool continuous = false;
    if (schedule.previousTick) {
        previousWall = schedule.previousTick->wall;
        continuous = ranContinuously(*schedule.previousTick, now);
    }
    schedule.previousTick = now;

    const RenameDue due =
        decideRename(rule, previousWall, continuous, now.wall, schedule.lastRename, locale);
    if (!due.due())
        return std::nullopt;
    // From here the attempt counts for its date, whatever comes of it.
    RenameResult result = attemptRename(
        rule, due.kind == DueKind::CatchUp ? RenameKind::CatchUp : RenameKind::Timed, due.date,
        now.wall, locale);
    schedule.lastRename = result.lastRename;
    return result;
}

}  // namespace stampel
