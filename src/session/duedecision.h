#pragma once
// When an active session renames: the decision at a tick, from the time of
// the tick before it, the time now, the session's settings and the date of
// its last rename. The decision reads no clock; its caller hands it the times.

#include <optional>

#include "core/datetime.h"
#include "session/sessionrule.h"

namespace stampel {

enum class DueKind {
    None,  // nothing to do
    OnTime,  // the set minute has come (or passed since the tick before)
    CatchUp,  // the set time passed earlier today without a rename
};

struct RenameDue {
    DueKind kind = DueKind::None;
    LocalDate date;  // the date whose rename this is: it goes into the new name

    bool due() const { return kind != DueKind::None; }
};

// The rules, in this order:
// - No valid set time: never due.
// - One rename attempt per date, and never for a date on or before
//   lastRename (a null lastRename: none yet). A clock set back renames
//   nothing until the date has passed lastRename.
// - On time, only at a tick that has a tick before it (`previousTick`; none
//   when the session was just activated or loaded): the set minute on a
//   matching day is the minute of `now`; or, when time ran on without a
//   break since the tick before (`continuous`), the set time lies after
//   previousTick and at or before `now`. So a late tick does not miss the
//   minute, and a set time inside the hour that a change to summer time skips
//   renames at the first minute after it. Where the clocks go back, the
//   minute comes twice, and the date rule keeps it to one rename.
// - Catch-up, only with rule.catchUp: today matches the frequency, today's set
//   time is at or before `now`, and today has had no rename attempt.
RenameDue decideRename(const SessionRule& rule, const std::optional<LocalDateTime>& previousTick,
                       bool continuous, const LocalDateTime& now, const LocalDate& lastRename,
                       const LocaleFormats& locale);

}  // namespace stampel
