#include "base/localserver.h"

#include <QHash>

namespace stampel {

QString localServerName(const QString& folder)
{
#ifdef _WIN32
    return QStringLiteral("stampel-") + QString::number(qHash(folder));
#else
    return folder + QStringLiteral("/stampel.socket");
#endif
}

}  // namespace stampel
