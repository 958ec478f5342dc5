#pragma once
// The text of `stampel --list FILE`: a header line, then one line per stored
// session, its fields separated by one TAB: the session's number, "active" or
// "inactive" (AutoActivate), the next rename as "YYYY-MM-DD HH:MM" local time
// or "-", the new path at that date or "-", and a note (the warnings, and
// "catch-up" when the next rename catches up today's missed one).

#include <string>
#include <vector>

#include "core/datetime.h"
#include "session/nextrename.h"
#include "settings/stjformat.h"

namespace stampel {

std::string sessionListText(const std::vector<SessionSettings>& sessions, const LocalDateTime& now,
                            const LocaleFormats& locale, const PathExists& exists = pathExists);

}  // namespace stampel
