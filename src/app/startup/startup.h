#pragma once
// The start-up routine: the command line, the main window, and the signals
// that end the program the same way its close box does.

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace stampel {

// The settings file path of the command line: the arguments after the
// program's name joined with one blank, taken as they are (quotes kept).
QString commandLineText(const QStringList& arguments);

// What the options ask for: text to print and an exit code, or nothing when
// the program is to start.
struct OptionResult {
    QString output;
    int exitCode = 0;
};
// `argv`, where given, is what main() got, for the path of --list and
// --headless: a file name on Linux is any bytes, text or not.
std::optional<OptionResult> handleOptions(const QStringList& arguments, const char* const* argv = nullptr);

// A path argument as the core takes it: its text in UTF-8, or the system's
// bytes for it (`bytes`, may be null) where they are no UTF-8 and the text is
// only their lossy decoding.
std::string pathArgument(const QString& text, const char* bytes);

// Runs the program; returns its exit code.
int runProgram(int argc, char** argv);

// The system's requests to end (SIGTERM, SIGINT and SIGHUP; on Windows the
// console's and the session's end) close the main window through its closing
// steps, so the sessions are saved as by File Exit.
void installTerminationHandlers();

}  // namespace stampel
