#pragma once
// The per-user settings store, where the main window's placement is kept,
// and where the default settings file is kept.

#include <QString>

namespace stampel {

// Where the store is, as QSettings(location, QSettings::NativeFormat) opens
// it: on Windows the registry branch in which Stampel for Windows always kept
// its settings, HKEY_CURRENT_USER\Software\VB and VBA Program Settings\Stampel
// (the values as text, the placement under "Settings"); elsewhere the file
// Stampel/Stampel.conf in the per-user configuration folder (~/.config).
QString userSettingsStoreLocation();

// Whether `folder`, the program's own, is one that holds programs only, so
// that the default settings file goes to the per-user data folder instead of
// beside the program: on Windows always (%APPDATA%\Stampel, where a Windows
// user expects a program's files); elsewhere for the install folder of the
// build and any folder under /usr.
bool isProgramsOnlyFolder(const QString& folder);

}  // namespace stampel
