#pragma once
// The text of `stampel --list FILE`: a header line, then one line per stored
// session, its fields separated by one TAB: the session's number, "active" or
// "inactive" (active: marked AutoActivate, and Activate would take it), the
// next rename as "YYYY-MM-DD HH:MM" local time or "-", the exact new path at
// that date or "-", a note (the warnings, "overdue", and "catch-up" when the
// next rename catches up today's missed one), the last rename attempt as
// "YYYY-MM-DD HH:MM" or "-", and its result ("renamed to ...", "failed: ...",
// "skipped: ...") or "-". With a count of more than one, each session has a
// line for each of its next renames, the same fields in each. The planner
// answers for every field, as it does for the session windows.
//
// After a session's lines, one line for each old dated file its next rename
// will remove, in the order it removes them (oldest first): the first field
// is the session's number and ".remove" ("1.remove", never a plain number,
// so a script tells them apart), then "trash" or "delete", the next rename's
// time, the file's full path, and an empty note: five fields. An inactive
// session has none.

#include <string>
#include <vector>

#include "core/datetime.h"
#include "session/planner.h"
#include "settings/stjformat.h"

namespace stampel {

struct SessionListing {
    std::string text;
    // An active session would fail or missed its rename (a warning), or its
    // last attempt failed: `stampel --list` then ends with 1.
    bool trouble = false;
};

// The list at `now`, with each session's next `count` renames (at least one line each).
SessionListing listSessions(const std::vector<SessionSettings>& sessions, const LocalDateTime& now,
                            const LocaleFormats& locale, const FileSystemView& fs = realFileSystem(),
                            int count = 1);

// One session's line, without its line end.
std::string sessionListLine(int number, const SessionPlan& plan, const LastRun& last = {});

// The session's next `count` plans: the plan at `now`, then each as if the
// rename before it had been made. Fewer when the session is not active or
// has no next rename; always at least one.
std::vector<SessionPlan> nextPlans(const SessionModel& session, const LocalDateTime& now,
                                   const LocaleFormats& locale, const FileSystemView& fs, int count);

// The lines of the old files the session's next rename removes, each with
// its line end; empty for none.
std::string sessionRemovalLines(int number, const SessionPlan& plan);

}  // namespace stampel
