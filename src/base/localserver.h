#pragma once
// Where the running program listens for later starts, for LocalServer and
// LocalSocket (base/localsocket.h). Both platforms' forms live side by side
// in localserver.cpp.

#include <QString>
#include <QtGlobal>

namespace stampel {

struct LocalServerAddress {
    QString name;
    // Linux's abstract namespace: a name with no file behind it. Both ends
    // set LocalServer/LocalSocket::AbstractNamespaceOption for it.
    bool abstract = false;
};

// A socket file in `folder` (the user's runtime folder) here, unless its path
// would not fit in a local socket's address (about 108 bytes): then a name
// in the abstract namespace made from the folder, which always fits. On
// Windows a pipe name, which names no folder, made the user's own by a hash
// of it.
LocalServerAddress localServerAddress(const QString& folder);

// Whether the process at the other end of a connected local socket (its
// descriptor) runs as this user. A name in the abstract namespace has no
// file whose permissions keep other users out, so both ends ask. True where
// the system cannot tell.
bool peerIsThisUser(qintptr socketDescriptor);

}  // namespace stampel
