#pragma once
// What a session's Tidy choices need and lack, looked at now, for Check and
// `stampel --check`: a preamble to tell its old files by, an archive folder
// that is there (or may be made) on the input file's file system, a Trash to
// put old files in, and, for copy then truncate, programs that append.

#include <string>
#include <vector>

#include "core/message.h"
#include "session/planner.h"
#include "session/sessionmodel.h"

namespace stampel {

// One text per finding: "no preamble to tell old files by", "archive folder
// missing: /data/old", "archive folder on another file system: /data/old",
// "no Trash folder: HOME is not ...", "input file open without appending by
// PID 4242 (python3)". None when the choices can be carried out.
std::vector<Message> tidyFindings(const SessionModel& session, const FileSystemView& fs = realFileSystem());

}  // namespace stampel
