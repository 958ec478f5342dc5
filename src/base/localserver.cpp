#include "base/localserver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>

#include "base/localsocket.h"
#endif

namespace stampel {

#ifdef _WIN32

LocalServerAddress localServerAddress(const QString& folder)
{
    return {QStringLiteral("stampel-") + QString::number(qHash(folder)), false};
}

bool peerIsThisUser(qintptr)
{
    return true;
}

#else

LocalServerAddress localServerAddress(const QString& folder)
{
    const QString path = folder + QStringLiteral("/stampel.socket");
    if (fitsSocketAddress(QFile::encodeName(path)))
        return {path, false};
#ifdef __linux__
    // The user and a hash of the folder: the same name for every start that
    // shares the runtime folder. Absolute, since Qt puts a relative name in
    // its temporary folder first (the abstract name too), whose path may be
    // long as well.
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256).toHex().left(32);
    return {QStringLiteral("/stampel-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash)), true};
#else
    return {path, false};
#endif
}

bool peerIsThisUser(qintptr socketDescriptor)
{
#ifdef __linux__
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::geteuid();
#else
    Q_UNUSED(socketDescriptor);
    return true;
#endif
}

#endif

}  // namespace stampel
