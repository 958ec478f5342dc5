/*
 * Collects warnings about the session's Tidy choices as they stand now. The independent checks run
 * in a fixed order: preamble, archive folder, Trash, open writers. Each adds at most one message.
 * Every file system query goes through the FileSystemView passed in.
 */
#include "session/tidycheck.h"

#include <algorithm>

#include "session/fileactions.h"
#include "session/openfiles.h"
#include "session/trash.h"

namespace stampel {

std::vector<Message> tidyFindings(const SessionModel& session, const FileSystemView& fs)
{
    std::vector<Message> out;
    const SessionValues& v = session.values();
    const TidyValues& tidy = v.tidy;
    // Old files are recognised by the preamble, so keeping fewer files with an empty preamble is
    // flagged.
    if (tidy.keepsFewer() && v.preamble.empty())
        out.push_back(warningMessage(Warning::NoPreambleToKeep));
    // inputThere is false for an empty path or for anything but a regular file. The file system
    // and open-writer checks below need it.
    const bool inputThere = !v.inputFile.empty() && fs.kind(v.inputFile) == PathKind::File;
    // The archive folder is built from the input path, so it is only looked at when an input file
    // is set and the session's name has no problem.
    if (!tidy.archiveDir.empty() && !session.nameProblem() && !v.inputFile.empty()) {
        const std::string folder = datedFolder(v.inputFile, tidy.archiveDir);
        const PathKind kind = fs.kind(folder);
        // A missing folder is fine when it may be made. The file system comparison runs only for
        // an existing folder, and only an explicit false answer is reported.
        if (kind == PathKind::Missing && !tidy.createArchiveDir)
            out.push_back(warningAbout(Warning::ArchiveMissing, Message::plain(folder)));
        else if (kind != PathKind::Missing && kind != PathKind::Folder)
            out.push_back(STAMPEL_TEXT("stampel::Check", "archive folder is not a folder: %1").arg(folder));
        else if (kind == PathKind::Folder && inputThere && sameFileSystem(folder, v.inputFile) == false)
            out.push_back(
                STAMPEL_TEXT("stampel::Check", "archive folder on another file system: %1").arg(folder));
    }
    // Only moving old files to the Trash needs a Trash; deleting does not.
    if (tidy.keepsFewer() && tidy.keepMode == KeepMode::Trash) {
        const TrashPlace trash = trashPlaceFromEnvironment();
        if (trash.homeTrash.empty())
            out.push_back(STAMPEL_TEXT("stampel::Check", "no Trash folder: %1").arg(trash.why));
    }
    if (tidy.whenOpen == WhenOpen::CopyTruncate && inputThere) {
        const std::vector<OpenWriter> writers = fs.openWriters(v.inputFile);
        // Copy then truncate suits appending programs, so any writer that does not append is
        // reported. With no writers, all_of is true and nothing is added.
        if (!std::all_of(writers.begin(), writers.end(), [](const OpenWriter& w) { return w.appends; }))
            out.push_back(STAMPEL_TEXT("stampel::Warnings", "%1 by %2")
                              .arg(warningMessage(Warning::InputOpenNotAppending))
                              .arg(openWritersText(writers)));
    }
    return out;
}

}  // namespace stampel
