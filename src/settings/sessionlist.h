#pragma once
// The text of `stampel --list FILE`: a header line, then one line per stored
// session, its fields separated by one TAB: the session's number, "active" or
// "inactive" (active: marked AutoActivate, and Activate would take it), the
// next rename as "YYYY-MM-DD HH:MM" local time or "-", the exact new path at
// that date or "-", and a note (the warnings, and "catch-up" when the next
// rename catches up today's missed one). The planner answers for every field,
// as it does for the session windows.
//
// After a session's line, one line for each old dated file its next rename
// will remove, in the order it removes them (oldest first): the first field
// is the session's number and ".remove" ("1.remove", never a plain number,
// so a script tells them apart), then "trash" or "delete", the next rename's
// time, the file's full path, and an empty note. An inactive session has none.

#include <string>
#include <vector>

#include "core/datetime.h"
#include "session/planner.h"
#include "settings/stjformat.h"

namespace stampel {

std::string sessionListText(const std::vector<SessionSettings>& sessions, const LocalDateTime& now,
                            const LocaleFormats& locale, const FileSystemView& fs = realFileSystem());

// One session's line, without its line end.
std::string sessionListLine(int number, const SessionPlan& plan);

// The lines of the old files the session's next rename removes, each with
// its line end; empty for none.
std::string sessionRemovalLines(int number, const SessionPlan& plan);

}  // namespace stampel
