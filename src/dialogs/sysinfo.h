#pragma once
// Finding and starting a system information program for the About box's
// System Info button: the Windows System Information tool named in the
// registry, or elsewhere the first of a few well-known programs on the PATH.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace stampel::sysinfo {

// Starts a program on its own, without arguments and without a shell, and
// tells whether it started. The program keeps running after Stampel ends.
using ProgramStarter = std::function<bool(const QString& program)>;

// Reads a text value under HKEY_LOCAL_MACHINE: nullopt when the key or the
// value cannot be read.
using RegistryReader =
    std::function<std::optional<QString>(const QString& keyPath, const QString& valueName)>;

// The system information programs looked for on the PATH, best first.
const QStringList& toolCandidates();

// The full path of the first program of `programs` that is an executable file
// in one of the folders of `searchPath` (a PATH text, folders separated by the
// platform's list separator), or empty when there is none. An empty PATH finds
// nothing.
QString findFirstProgram(const QStringList& programs, const QString& searchPath);

// The Windows tool, from the registry: the "PATH" value of the MSINFO key names
// the program; failing that, the "MSINFO" value of "Shared Tools Location" names
// the folder of MSINFO32.EXE. When the first value is found, its program is
// started and the folder value is not consulted, whether the start works or not.
bool startFromRegistry(const RegistryReader& read, const std::function<bool(const QString&)>& fileExists,
                       const ProgramStarter& start);

// Starts this platform's system information program. False when none is found
// or it could not be started.
bool startSystemInfoTool();

// Test seam: replaces the program starter (an empty function restores
// QProcess::startDetached).
void setProgramStarter(ProgramStarter starter);

}  // namespace stampel::sysinfo
