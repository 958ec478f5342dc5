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
// `path` (empty: the default file). Failures become history entries.
void saveSessions(const SessionFrame& frame, const QString& path);

// Replaces the open session windows by a window per session stored in the
// file at `path` (empty: the default file) and fills the frame's
// AutoActivateFlags. Failures become history entries; a file the reader
// stopped on is kept as a copy beside it.
void loadSessions(SessionFrame& frame, const QString& path);

}  // namespace stampel
