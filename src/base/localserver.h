#pragma once
// The name under which the running program listens for later starts, for
// QLocalServer and QLocalSocket. Both platforms' forms live side by side in
// localserver.cpp.

#include <QString>

namespace stampel {

// A socket file in `folder` (the user's runtime folder) here; on Windows a
// pipe name, which names no folder, made the user's own by a hash of it.
QString localServerName(const QString& folder);

}  // namespace stampel
