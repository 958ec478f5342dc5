#pragma once
// Starting with the desktop: an XDG autostart entry,
// ~/.config/autostart/stampel.desktop, that the desktop runs at log-in; on
// Windows the value "Stampel" under the user's Run key,
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run, whose
// text is the command line that Windows runs at log-on.

#include <QString>

namespace stampel::autostart {

// Where the entry lives: "autostart/stampel.desktop" in the per-user
// configuration folder ($XDG_CONFIG_HOME, ~/.config by default); on Windows
// the registry value's full name, the Run key's path and "Stampel".
QString entryPath();

// Whether the entry is there: the menu item's check mark.
bool isEnabled();

// The entry's text for a program started by `command` (already quoted as the
// Exec key needs); on Windows the value's text, the command itself.
QString entryText(const QString& command);

// The Exec command for `program`: its bare name when the search path finds that
// very file under it (an installed program), otherwise its full path, quoted
// where the desktop entry rules ask for it. On Windows always the full path
// with backslashes, in double quotes.
QString execCommand(const QString& program);

// Writes the entry for the running program, or removes it. Returns false, with
// a description in `error`, when the file cannot be written or removed.
bool setEnabled(bool on, QString* error = nullptr);

}  // namespace stampel::autostart
