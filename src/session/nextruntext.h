#pragma once
// A session's plan as words, the same in every view: the next-run line of its
// window, its row in the sessions list and its line in the tray icon's tip.
// "Next: Wed 16 Dec 2026 7:05 AM → RPT261216.log", the weekday and month named
// and the time written as the user's language does; "Not active"; "No next
// rename".

#include <string>

#include "core/datetime.h"
#include "session/planner.h"

namespace stampel {

// The time part of the user's long time pattern without its seconds:
// "h:mm:ss AP" gives "h:mm AP", "HH:mm:ss" gives "HH:mm".
std::string shortTimePattern(const std::string& longTime);

// "Wed 16 Dec 2026 7:05 AM" in United States English.
std::string nextRunWhen(const LocalDateTime& when, const LocaleFormats& locale);

// When and the new file's name (without its folder): "Wed 16 Dec 2026 7:05 AM
// → RPT261216.log", with " (catch-up)" when it catches up today's missed
// rename; empty when there is no next rename.
std::string nextRunText(const SessionPlan& plan, const LocaleFormats& locale);

// The state in one phrase: "Not active", "Next: " and nextRunText(), or "No
// next rename" for an active session that has none.
std::string planSummary(const SessionPlan& plan, const LocaleFormats& locale);

}  // namespace stampel
