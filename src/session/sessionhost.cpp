/*
 * Holds the registered host in one plain pointer, which stays null until setSessionHost is called.
 */
#include "session/sessionhost.h"

namespace stampel {

namespace {
SessionHost* g_host = nullptr;
}  // namespace

SessionHost* sessionHost()
{
    return g_host;
}

void setSessionHost(SessionHost* host)
{
    g_host = host;
}

}  // namespace stampel
