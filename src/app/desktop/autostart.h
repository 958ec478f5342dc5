#pragma once
// Starting with the desktop: an XDG autostart entry,
// ~/.config/autostart/stampel.desktop, that the desktop runs at log-in.

#include <QString>

namespace stampel::autostart {

// Where the entry lives: "autostart/stampel.desktop" in the per-user
// configuration folder ($XDG_CONFIG_HOME, ~/.config by default).
QString entryPath();

// Whether the entry is there: the menu item's check mark.
bool isEnabled();

// The entry's text for a program started by `command` (already quoted as the
// Exec key needs).
QString entryText(const QString& command);

// The Exec command for `program`: its bare name when the search path finds that
// very file under it (an installed program), otherwise its full path, quoted
// where the desktop entry rules ask for it.
QString execCommand(const QString& program);

// Writes the entry for the running program, or removes it. Returns false, with
// a description in `error`, when the file cannot be written or removed.
bool setEnabled(bool on, QString* error = nullptr);

}  // namespace stampel::autostart
