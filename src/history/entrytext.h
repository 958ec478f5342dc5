#pragma once
// The texts of the history entries. Every entry begins with a blank and the
// timestamp; the icon number says whether it reports an error or information.

#include <cstddef>
#include <string>

#include "core/error.h"

namespace stampel {

enum HistoryIcon : int {
    IconError = 6,
    IconInfo = 7,
};

// Contexts of the error entries: each names the operation that failed.
namespace ctx {
inline constexpr const char* LoadingProgram = " : Error loading Program: ";
inline constexpr const char* MouseMove = " : Mouse Move Error: ";
inline constexpr const char* SavingSettings = " : Error Saving Settings: ";
inline constexpr const char* LoadingSettings = " : Error loading Settings: ";
inline constexpr const char* SavingFile = " : Error Saving File: ";
inline constexpr const char* SavingLogFile = " : Error Saving Log File: ";
inline constexpr const char* Session = " : Error: ";
inline constexpr const char* InputBrowse = " : cmdInput_Click Error: ";
}  // namespace ctx

namespace entry {
std::string programStarted(const std::string& timestamp);
std::string activated(const std::string& timestamp, const std::string& caption);
std::string deactivated(const std::string& timestamp, const std::string& caption);
std::string renamed(const std::string& timestamp, const std::string& inputPath, const std::string& newPath);
// A rename made later than its set time, when the session catches up a missed one.
std::string caughtUp(const std::string& timestamp, const std::string& inputPath, const std::string& newPath);
std::string inputMissing(const std::string& timestamp, const std::string& oldFileName);
// An input path that names a folder: a session renames files only.
std::string inputIsFolder(const std::string& timestamp, const std::string& oldFileName);
std::string error(const std::string& timestamp, const char* context, const Error& e);
// A settings file whose NumSessions counts far more sessions than it holds:
// the `skipped` empty ones were not opened.
std::string sessionsNotOpened(const std::string& timestamp, int skipped);

// The session's files around a rename: the archive folder, a file still open,
// a fresh input file, and the old dated files removed after it.
// "... app.log has been copied to /x/RPT261215.log and emptied, as PID 4242
// (python3) keeps it open; 0 bytes arrived between the last copy and the
// truncate" ("at least 12 bytes" when the count is the least it can be).
std::string copiedAndEmptied(const std::string& timestamp, const std::string& inputPath,
                             const std::string& newPath, const std::string& writers, long long lostBytes,
                             bool exact = true);
// "Warning: app.log is still open by PID 4242 (bash): it keeps writing into RPT261215.log"
std::string stillOpen(const std::string& timestamp, const std::string& inputName, const std::string& writers,
                      const std::string& newName);
// A writer that does not append: the file is not renamed.
std::string openWithoutAppending(const std::string& timestamp, const std::string& inputName,
                                 const std::string& writers);
std::string archiveFolderMade(const std::string& timestamp, const std::string& folder);
std::string archiveFolderMissing(const std::string& timestamp, const std::string& folder,
                                 const std::string& inputName);
std::string archiveFolderElsewhere(const std::string& timestamp, const std::string& folder,
                                   const std::string& inputName);
std::string archiveFolderNotMade(const std::string& timestamp, const std::string& folder, const Error& e);
std::string freshInputMade(const std::string& timestamp, const std::string& inputPath);
std::string freshInputNotMade(const std::string& timestamp, const std::string& inputPath, const Error& e);
// "Old file /x/RPT261201.log moved to the Trash: /home/sam/.local/share/Trash/files/RPT261201.log"
std::string oldFileTrashed(const std::string& timestamp, const std::string& path,
                           const std::string& trashedAs);
std::string oldFileDeleted(const std::string& timestamp, const std::string& path);
// "Error: old file /x/RPT261201.log kept: <why>"
std::string oldFileKept(const std::string& timestamp, const std::string& path, const std::string& why);
// More old files were due than a day's removals allow.
std::string oldFilesWaiting(const std::string& timestamp, int waiting, int perDay);
std::string oldFilesNoPreamble(const std::string& timestamp);
// A session that missed renames while nothing ran it: "File Stampel 2 missed
// 2 renames (13 Dec, 14 Dec): Stampel was not running".
std::string missedRenames(const std::string& timestamp, const std::string& caption, std::size_t count,
                          const std::string& dates, const std::string& why);
// The reasons a missed rename gives.
inline constexpr const char* NotRunning = "Stampel was not running";
inline constexpr const char* Asleep = "the computer was asleep or its clock was set forward";
// An undo: the dated file renamed back, and an undo that was refused or failed.
std::string undone(const std::string& timestamp, const std::string& newPath, const std::string& oldPath,
                   const std::string& note);
std::string undoFailed(const std::string& timestamp, const std::string& oldPath, const std::string& newPath,
                       const std::string& why);
}  // namespace entry

}  // namespace stampel
