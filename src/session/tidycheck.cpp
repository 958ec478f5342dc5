#include "session/tidycheck.h"

#include <algorithm>

#include "session/fileactions.h"
#include "session/openfiles.h"
#include "session/trash.h"

namespace stampel {

std::vector<std::string> tidyFindings(const SessionModel& session, const FileSystemView& fs)
{
    std::vector<std::string> out;
    const SessionValues& v = session.values();
    const TidyValues& tidy = v.tidy;
    if (tidy.keepsFewer() && v.preamble.empty())
        out.emplace_back(warningText(Warning::NoPreambleToKeep));
    const bool inputThere = !v.inputFile.empty() && fs.kind(v.inputFile) == PathKind::File;
    if (!tidy.archiveDir.empty() && !session.nameProblem() && !v.inputFile.empty()) {
        const std::string folder = datedFolder(v.inputFile, tidy.archiveDir);
        const PathKind kind = fs.kind(folder);
        if (kind == PathKind::Missing && !tidy.createArchiveDir)
            out.push_back(std::string(warningText(Warning::ArchiveMissing)) + ": " + folder);
        else if (kind != PathKind::Missing && kind != PathKind::Folder)
            out.push_back("archive folder is not a folder: " + folder);
        else if (kind == PathKind::Folder && inputThere && sameFileSystem(folder, v.inputFile) == false)
            out.push_back("archive folder on another file system: " + folder);
    }
    if (tidy.keepsFewer() && tidy.keepMode == KeepMode::Trash) {
        const TrashPlace trash = trashPlaceFromEnvironment();
        if (trash.homeTrash.empty())
            out.push_back("no Trash folder: " + trash.why);
    }
    if (tidy.whenOpen == WhenOpen::CopyTruncate && inputThere) {
        const std::vector<OpenWriter> writers = fs.openWriters(v.inputFile);
        if (!std::all_of(writers.begin(), writers.end(), [](const OpenWriter& w) { return w.appends; }))
            out.push_back(std::string(warningText(Warning::InputOpenNotAppending)) + " by " +
                          openWritersText(writers));
    }
    return out;
}

}  // namespace stampel
