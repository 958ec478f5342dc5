#pragma once
// The program's command line as text, and the console its answers go to.

#include <QString>
#include <QStringList>

namespace stampel {

// The command line's arguments, the program's own name first. On Windows they
// are read from the wide-character command line, so a path outside the ANSI
// code page arrives intact; elsewhere they are decoded from argv as file names.
QStringList programArguments(int argc, char** argv);

// On Windows, a program of the window subsystem started from a console has
// no standard output of its own: unless its starter handed it one (a pipe, a
// file), it attaches to the console it was started from, so that
// `stampel --list` answers where it was typed. Elsewhere it does nothing.
void useParentConsole();

// Writes `text` to standard output (or standard error) as UTF-8 and flushes
// it, after useParentConsole().
void writeConsoleText(const QString& text, bool toError = false);

}  // namespace stampel
