/*
 * Turns starting at log-in on and off for the current user, by one of two means chosen at build
 * time. On Windows, the program's quoted absolute path is stored as a value under the user's Run
 * registry key. Elsewhere, a desktop entry file is written into the autostart folder of the user's
 * config location. In both cases, execCommand forms the command, entryText wraps it for storage,
 * isEnabled reports whether the entry exists, and setEnabled writes or removes it, filling in the
 * error text when that fails.
 */
#include "app/desktop/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace stampel::autostart {

#ifdef _WIN32

namespace {

const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kValueName = QStringLiteral("Stampel");

}  // namespace

QString entryPath()
{
    return kRunKey + QLatin1Char('\\') + kValueName;
}

bool isEnabled()
{
    return QSettings(kRunKey, QSettings::NativeFormat).contains(kValueName);
}

QString execCommand(const QString& program)
{
    // The quotes keep a path with spaces together as one program name.
    return QLatin1Char('"') + QDir::toNativeSeparators(QFileInfo(program).absoluteFilePath()) +
        QLatin1Char('"');
}

QString entryText(const QString& command)
{
    return command;
}

bool setEnabled(bool on, QString* error)
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    if (on)
        run.setValue(kValueName, entryText(execCommand(QCoreApplication::applicationFilePath())));
    else
        run.remove(kValueName);
    run.sync();
    // NoError alone is not taken as success: the entry is read back through isEnabled, which must
    // match the requested state.
    if (run.status() == QSettings::NoError && isEnabled() == on)
        return true;
    if (error)
        *error = on ? QStringLiteral("cannot write %1").arg(entryPath())
                    : QStringLiteral("cannot remove %1").arg(entryPath());
    return false;
}

#else

namespace {

// Characters that make an Exec argument need quotes, and those that must be
// escaped with a backslash inside them (the desktop entry rules).
const QString kNeedQuotes = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString kEscapeInQuotes = QStringLiteral("\"`$\\");

QString quoted(const QString& arg)
{
    // An empty argument needs quotes too, or it would leave nothing on the Exec line.
    bool needs = arg.isEmpty();
    for (const QChar c : arg)
        needs = needs || kNeedQuotes.contains(c);
    QString out = arg;
    // "%" is a field code in Exec; a literal one is written twice.
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Example: /opt/a%b becomes /opt/a%%b and stays unquoted, while my app becomes "my app".
    if (!needs)
        return out;
    QString escaped;
    for (const QChar c : out) {
        // Example: a b$c needs quotes for its blank, and its $ gets a backslash, giving "a b\$c".
        if (kEscapeInQuotes.contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/autostart/stampel.desktop");
}

bool isEnabled()
{
    return QFileInfo(entryPath()).isFile();
}

QString execCommand(const QString& program)
{
    const QString name = QFileInfo(program).fileName();
    const QString found = QStandardPaths::findExecutable(name);
    // Canonical paths are compared, so a PATH entry that is a symbolic link to this program still
    // counts as the same file, and the bare name is written.
    if (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == QFileInfo(program).canonicalFilePath())
        return quoted(name);
    return quoted(QFileInfo(program).absoluteFilePath());
}

QString entryText(const QString& command)
{
    // Exec is a string value too: its backslashes are escaped once more.
    QString exec = command;
    // Example: a command "a b\$c" is stored as Exec="a b\\$c".
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Stampel\n"
               "Comment=Rename files on a schedule to a name with the date\n"
               "Exec=%1\n"
               "Icon=stampel\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(exec);
}

bool setEnabled(bool on, QString* error)
{
    const QString path = entryPath();
    if (!on) {
        // Turning off an entry that does not exist counts as success.
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return true;
        if (error)
            *error = QStringLiteral("cannot remove %1").arg(path);
        return false;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry in place.
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(entryText(execCommand(QCoreApplication::applicationFilePath())).toUtf8());
        if (f.commit())
            return true;
    }
    // This is reached both when open fails and when commit fails, and errorString gives the reason
    // from whichever step failed.
    if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
    return false;
}

#endif

}  // namespace stampel::autostart
