#pragma once
// The next rename as a line of text for the session window, the sessions list
// and the tray icon's tip: "Wed 16 Dec 2026 07:05 → RPT261216.log", the
// weekday and month named and the time written as the user's language does.

#include <string>

#include "core/datetime.h"
#include "session/nextrename.h"

namespace stampel {

// The time part of the user's long time pattern without its seconds:
// "h:mm:ss AP" gives "h:mm AP", "HH:mm:ss" gives "HH:mm".
std::string shortTimePattern(const std::string& longTime);

// "Wed 16 Dec 2026 7:05 AM" in United States English.
std::string nextRunWhen(const LocalDateTime& when, const LocaleFormats& locale);

// When and the new file's name (without its folder): "Wed 16 Dec 2026 7:05 AM
// → RPT261216.log", with " (catch-up)" when it catches up today's missed
// rename; empty when there is no next rename.
std::string nextRunText(const NextRename& next, const LocaleFormats& locale);

}  // namespace stampel
