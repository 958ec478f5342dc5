#include "dialogs/sysinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#endif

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

#ifdef _WIN32
// Reads a value under HKEY_LOCAL_MACHINE. Text values come back as they are
// (cut at their first NUL), 32-bit numbers in decimal; a value of any other type
// counts as found but gives no text, so starting it fails.
std::optional<QString> ReadRegValue(const QString& keyPath, const QString& valueName)
{
    HKEY key = nullptr;
    // Read access only: asking for write access to a key under
    // HKEY_LOCAL_MACHINE fails for an ordinary user, and the tool would then
    // never be found.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, reinterpret_cast<LPCWSTR>(keyPath.utf16()), 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;

    constexpr DWORD kChars = 1024;
    wchar_t buffer[kChars] = {};
    DWORD type = 0;
    DWORD bytes = sizeof(buffer) - sizeof(wchar_t);  // room for a terminating NUL
    const LSTATUS status =
        RegQueryValueExW(key, reinterpret_cast<LPCWSTR>(valueName.utf16()), nullptr, &type,
                         reinterpret_cast<LPBYTE>(buffer), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return std::nullopt;

    switch (type) {
    case REG_SZ:
        return QString::fromWCharArray(buffer);
    case REG_EXPAND_SZ: {
        wchar_t expanded[kChars] = {};
        const DWORD n = ExpandEnvironmentStringsW(buffer, expanded, kChars);
        return n > 0 && n <= kChars ? QString::fromWCharArray(expanded) : QString();
    }
    case REG_DWORD: {
        DWORD number = 0;
        std::memcpy(&number, buffer, sizeof(number));
        return QString::number(number);
    }
    default:
        return QString();
    }
}
#endif

}  // namespace

const QStringList& toolCandidates()
{
    // Programs that describe the system come first, then the system monitors
    // of the common desktops.
    static const QStringList list{
        QStringLiteral("kinfocenter"),          QStringLiteral("hardinfo2"),
        QStringLiteral("hardinfo"),             QStringLiteral("gnome-system-monitor"),
        QStringLiteral("plasma-systemmonitor"), QStringLiteral("ksysguard"),
        QStringLiteral("mate-system-monitor"),  QStringLiteral("xfce4-taskmanager"),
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

bool startFromRegistry(const RegistryReader& read,
                       const std::function<bool(const QString&)>& fileExists,
                       const ProgramStarter& start)
{
    if (const auto program = read(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                                  QStringLiteral("PATH")))
        return start(*program);

    if (const auto folder = read(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                                 QStringLiteral("MSINFO"))) {
        const QString program = *folder + QStringLiteral("\\MSINFO32.EXE");
        if (fileExists(program))
            return start(program);
    }
    return false;
}

bool startSystemInfoTool()
{
#ifdef _WIN32
    return startFromRegistry(
        ReadRegValue, [](const QString& path) { return QFileInfo(path).isFile(); }, startProgram);
#else
    return startProgram(findFirstProgram(toolCandidates(), qEnvironmentVariable("PATH")));
#endif
}

void setProgramStarter(ProgramStarter starter)
{
    starterHook() = std::move(starter);
}

}  // namespace stampel::sysinfo
