/*
 * Builds the text of each history entry by plain std::string concatenation, with no state or I/O.
 * Every text starts with a blank and the timestamp. Most then put " : " before the message, but
 * renamed, caughtUp and copiedAndEmptied follow the timestamp with a single blank and the path.
 * Counts go through std::to_string, and three entries choose singular or plural from their count.
 * Error entries end with an Error's number, " : " and its description.
 */
#include "history/entrytext.h"

namespace stampel::entry {

std::string programStarted(const std::string& timestamp)
{
    return " " + timestamp + " : Stampel program started";
}

// Activated and Deactivated both end with a trailing blank.
std::string activated(const std::string& timestamp, const std::string& caption)
{
    return " " + timestamp + " : " + caption + " Activated ";
}

std::string deactivated(const std::string& timestamp, const std::string& caption)
{
    return " " + timestamp + " : " + caption + " Deactivated ";
}

std::string renamed(const std::string& timestamp, const std::string& inputPath, const std::string& newPath)
{
    return " " + timestamp + " " + inputPath + " has been renamed " + newPath;
}

// Built on renamed so the two texts stay alike, with " (caught up)" added at the end.
std::string caughtUp(const std::string& timestamp, const std::string& inputPath, const std::string& newPath)
{
    return renamed(timestamp, inputPath, newPath) + " (caught up)";
}

std::string inputMissing(const std::string& timestamp, const std::string& oldFileName)
{
    return " " + timestamp + " : Error: " + oldFileName + " does not exist.";
}

std::string inputIsFolder(const std::string& timestamp, const std::string& oldFileName)
{
    return " " + timestamp + " : Error: " + oldFileName + " is a folder, not a file.";
}

// The context carries its own " : " separators and label and sits right after the timestamp. With
// ctx::Session the text reads " T : Error: ", then the number, " : " and the description.
std::string error(const std::string& timestamp, const char* context, const Error& e)
{
    return " " + timestamp + context + std::to_string(e.number) + " : " + e.description;
}

std::string sessionsNotOpened(const std::string& timestamp, int skipped)
{
    return " " + timestamp + " : " + std::to_string(skipped) +
        " empty sessions were not opened: the settings file counts more sessions than it holds";
}

// With exact false, "at least " goes before the count. A lostBytes of 1 reads "1 byte" and any
// other value reads "bytes", so exact false with 12 gives "at least 12 bytes arrived between the
// last copy and the truncate".
std::string copiedAndEmptied(const std::string& timestamp, const std::string& inputPath,
                             const std::string& newPath, const std::string& writers, long long lostBytes,
                             bool exact)
{
    return " " + timestamp + " " + inputPath + " has been copied to " + newPath + " and emptied, as " +
        writers + " keeps it open; " + (exact ? "" : "at least ") + std::to_string(lostBytes) +
        (lostBytes == 1 ? " byte" : " bytes") + " arrived between the last copy and the truncate";
}

std::string stillOpen(const std::string& timestamp, const std::string& inputName, const std::string& writers,
                      const std::string& newName)
{
    return " " + timestamp + " : Warning: " + inputName + " is still open by " + writers +
        ": it keeps writing into " + newName;
}

std::string openWithoutAppending(const std::string& timestamp, const std::string& inputName,
                                 const std::string& writers)
{
    return " " + timestamp + " : Error: " + inputName + " is open for writing by " + writers +
        " without appending: copied and emptied, it would get a hole of zero bytes, so it was not renamed";
}

std::string archiveFolderMade(const std::string& timestamp, const std::string& folder)
{
    return " " + timestamp + " : Archive folder " + folder + " made";
}

std::string archiveFolderMissing(const std::string& timestamp, const std::string& folder,
                                 const std::string& inputName)
{
    return " " + timestamp + " : Error: the archive folder " + folder +
        " does not exist and the session does not make it: " + inputName + " was not renamed";
}

std::string archiveFolderElsewhere(const std::string& timestamp, const std::string& folder,
                                   const std::string& inputName)
{
    return " " + timestamp + " : Error: the archive folder " + folder + " is on another file system than " +
        inputName + ": it was not renamed";
}

std::string archiveFolderNotMade(const std::string& timestamp, const std::string& folder, const Error& e)
{
    // Ends with the same "number : description" tail as error().
    return " " + timestamp + " : Error: the archive folder " + folder +
        " cannot be made: " + std::to_string(e.number) + " : " + e.description;
}

std::string freshInputMade(const std::string& timestamp, const std::string& inputPath)
{
    return " " + timestamp + " : New empty file " + inputPath + " made";
}

std::string freshInputNotMade(const std::string& timestamp, const std::string& inputPath, const Error& e)
{
    return " " + timestamp + " : Error: a new empty " + inputPath +
        " cannot be made: " + std::to_string(e.number) + " : " + e.description;
}

std::string oldFileTrashed(const std::string& timestamp, const std::string& path,
                           const std::string& trashedAs)
{
    return " " + timestamp + " : Old file " + path + " moved to the Trash: " + trashedAs;
}

std::string oldFileDeleted(const std::string& timestamp, const std::string& path)
{
    return " " + timestamp + " : Old file " + path + " deleted";
}

std::string oldFileKept(const std::string& timestamp, const std::string& path, const std::string& why)
{
    return " " + timestamp + " : Error: old file " + path + " kept: " + why;
}

// Only a waiting of 1 takes the singular: 1 gives "1 more old file waits", while 0 or 3 give "more
// old files wait".
std::string oldFilesWaiting(const std::string& timestamp, int waiting, int perDay)
{
    return " " + timestamp + " : Warning: " + std::to_string(waiting) +
        (waiting == 1 ? " more old file waits" : " more old files wait") +
        " for the next days: a session removes at most " + std::to_string(perDay) + " a day";
}

std::string oldFilesNoPreamble(const std::string& timestamp)
{
    return " " + timestamp +
        " : Error: old files were not removed: the session has no preamble to tell them by";
}

// A count of 1 gives "1 rename (". The dates go inside the parentheses as given, followed by "): "
// and the reason, such as NotRunning or Asleep.
std::string missedRenames(const std::string& timestamp, const std::string& caption, std::size_t count,
                          const std::string& dates, const std::string& why)
{
    return " " + timestamp + " : " + caption + " missed " + std::to_string(count) +
        (count == 1 ? " rename (" : " renames (") + dates + "): " + why;
}

// An empty note adds nothing. Otherwise it follows in parentheses after a blank, so note x ends
// the text with " (x)".
std::string undone(const std::string& timestamp, const std::string& newPath, const std::string& oldPath,
                   const std::string& note)
{
    return " " + timestamp + " : Undone: " + newPath + " has been renamed back to " + oldPath +
        (note.empty() ? "" : " (" + note + ")");
}

std::string undoFailed(const std::string& timestamp, const std::string& oldPath, const std::string& newPath,
                       const std::string& why)
{
    return " " + timestamp + " : Error: the rename of " + oldPath + " to " + newPath +
        " was not undone: " + why;
}

}  // namespace stampel::entry
