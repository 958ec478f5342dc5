#include "dialogs/sysinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "base/registry.h"

namespace stampel::sysinfo {

namespace {

ProgramStarter& starterHook()
{
    static ProgramStarter hook;
    return hook;
}

bool startProgram(const QString& program)
{
    if (program.isEmpty())
        return false;
    if (const auto& hook = starterHook())
        return hook(program);
    // Started directly, never through a shell, so nothing in the name is
    // taken as a command.
    return QProcess::startDetached(program, {});
}

}  // namespace

const QStringList& toolCandidates()
{
    // Programs that describe the system come first, then the system monitors
    // of the common desktops.
    static const QStringList list{
        QStringLiteral("kinfocenter"),
        QStringLiteral("hardinfo2"),
        QStringLiteral("hardinfo"),
        QStringLiteral("gnome-system-monitor"),
        QStringLiteral("plasma-systemmonitor"),
        QStringLiteral("ksysguard"),
        QStringLiteral("mate-system-monitor"),
        QStringLiteral("xfce4-taskmanager"),
        QStringLiteral("lxtask"),
    };
    return list;
}

QString findFirstProgram(const QStringList& programs, const QString& searchPath)
{
    // Only absolute folders count: a relative entry (".", or an empty one,
    // which means the current folder) could pick up any file that happens to
    // lie in whatever folder the program was started from.
    QStringList folders;
    for (const QString& folder : searchPath.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    }
    // findExecutable searches the system PATH when given no folders at all.
    if (folders.isEmpty())
        return {};
    for (const QString& program : programs) {
        const QString found = QStandardPaths::findExecutable(program, folders);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool startFromRegistry(const RegistryReader& read, const std::function<bool(const QString&)>& fileExists,
                       const ProgramStarter& start)
{
    if (const auto program =
            read(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH")))
        return start(*program);

    if (const auto folder =
            read(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"))) {
        const QString program = *folder + QStringLiteral("\\MSINFO32.EXE");
        if (fileExists(program))
            return start(program);
    }
    return false;
}

bool startSystemInfoTool()
{
    // Windows names its tool in the registry; elsewhere a well-known program
    // is looked for on the PATH.
    if (systemHasRegistry())
        return startFromRegistry(
            readMachineRegistryValue, [](const QString& path) { return QFileInfo(path).isFile(); },
            startProgram);
    return startProgram(findFirstProgram(toolCandidates(), qEnvironmentVariable("PATH")));
}

void setProgramStarter(ProgramStarter starter)
{
    starterHook() = std::move(starter);
}

}  // namespace stampel::sysinfo
