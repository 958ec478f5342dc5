#pragma once
// The texts of the history entries. Every entry begins with a blank and the
// timestamp; the icon number says whether it reports an error or information.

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
}  // namespace entry

}  // namespace stampel
