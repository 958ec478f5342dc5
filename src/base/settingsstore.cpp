/*
 * Names where the user's settings are stored, a fixed registry key path on Windows and elsewhere
 * the file QSettings would use for the native user scope, and tells whether a folder holds only
 * programs: always true on Windows, elsewhere the install's binary folder, anything under /usr/,
 * or /bin.
 */
#include "base/settingsstore.h"

#include <QSettings>

namespace stampel {

QString userSettingsStoreLocation()
{
#ifdef _WIN32
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Stampel");
#else
    // The QSettings object is made only to ask which file it would use; nothing is read or written
    // through it.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Stampel"),
                     QStringLiteral("Stampel"))
        .fileName();
#endif
}

bool isProgramsOnlyFolder(const QString& folder)
{
#ifdef _WIN32
    Q_UNUSED(folder);
    return true;
#else
    return folder == QStringLiteral(STAMPEL_INSTALL_BINDIR) || folder.startsWith(QStringLiteral("/usr/")) ||
        folder == QStringLiteral("/bin");
#endif
}

}  // namespace stampel
