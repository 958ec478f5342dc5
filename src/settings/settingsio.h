#pragma once
// The settings file as the windows see it: where the default file lives, and
// the writer and reader between a file and the session windows.

#include <QString>

namespace stampel {

class SessionFrame;

// "default.stj" beside the program when that folder is writable, otherwise in
// the per-user application data folder.
QString defaultSettingsFile();
QString defaultSettingsDirectory();

// Tests keep the default file in a folder of their own.
void setDefaultSettingsDirectory(const QString& dir);

// Writes the controls of every open session window to the settings file at
// `path` (empty: the default file). Failures become history entries; the
// result says whether the file was written.
bool saveSessions(const SessionFrame& frame, const QString& path);

// How a load ended.
enum class LoadResult {
    // The file's sessions are open, or the reader stopped on a failure and
    // said so in the history pane.
    Done,
    // The program was told to end before the load was through. If it came
    // before any open window had closed (while the first one asked whether to
    // save), the windows are as they were; otherwise the frame has been told
    // that its sessions are incomplete.
    Stopped,
};

// Replaces the open session windows by a window per session stored in the
// file at `path` (empty: the default file) and fills the frame's
// AutoActivateFlags. Failures become history entries; a file the reader
// stopped on is kept as a copy beside it.
LoadResult loadSessions(SessionFrame& frame, const QString& path);

}  // namespace stampel
