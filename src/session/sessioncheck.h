#pragma once
// Check: every reason the session's next rename could fail, looked at now,
// for the session window's Check command and `stampel --check`. The planner's
// warnings (time, frequency, input file, the new name) and what the planner
// does not look at: whether the input is a regular file, whether its folder
// takes new names, and whether a process holds the input file open. One text
// per finding (its English for `--check`, translated in the windows); none
// means the rename would go ahead.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/message.h"
#include "session/planner.h"
#include "session/sessionmodel.h"

namespace stampel {

// What the check looks at besides what the planner does; tests hand it one
// of their own.
class CheckLooks {
public:
    virtual ~CheckLooks() = default;
    virtual const FileSystemView& fileSystem() const = 0;
    // Whether new names can be made in the folder.
    virtual bool folderWritable(const std::string& folder) const = 0;
    // The processes that hold the file open ("writer (pid 4242)"); none when
    // that cannot be told here.
    virtual std::optional<std::vector<std::string>> openBy(const std::string& path) const = 0;
    // What a session's tidying of its folder would need (an archive folder, a
    // Trash) and lacks (see tidyFindings).
    virtual std::vector<Message> tidyFindings(const SessionModel&) const { return {}; }
};

// The real file system and processes.
const CheckLooks& realCheckLooks();

// Where realCheckLooks() asks which processes hold a file open: the programs
// writing to it as findOpenWriters finds them, or none ("cannot tell") where
// the system does not tell, unless a finder is set here.
using OpenFileFinder = std::function<std::optional<std::vector<std::string>>(const std::string& path)>;
void setOpenFileFinder(OpenFileFinder finder);

// What realCheckLooks() reports of a session's tidying: tidyFindings, unless
// a check is set here.
using TidyCheck = std::function<std::vector<Message>(const SessionModel&)>;
void setTidyCheck(TidyCheck check);

// Every finding, in this order: the time and frequency, the input file (none
// set, missing, a folder, not a regular file), its folder (not writable), the
// new name (unsafe, taken), a process holding the input open, then the
// tidying's. "input file missing: /data/report.log", "new name already taken:
// /data/RPT260304.log", ...
std::vector<Message> checkSession(const SessionModel& session, const LocalDateTime& now,
                                  const LocaleFormats& locale, const CheckLooks& looks = realCheckLooks());

}  // namespace stampel
