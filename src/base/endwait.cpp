#include "base/endwait.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <csignal>
#include <initializer_list>
#endif

namespace stampel {

#ifdef _WIN32

namespace {

HANDLE g_endEvent = nullptr;

BOOL WINAPI onConsoleEvent(DWORD type)
{
    SetEvent(g_endEvent);
    // The system ends the process as soon as this returns from a close,
    // log-off or shut-down event: the main thread is given the time the
    // system allows to finish, and ends the process itself when it returns
    // from main.
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT)
        Sleep(5000);
    return TRUE;
}

}  // namespace

bool listenForEndRequests()
{
    if (!g_endEvent)
        g_endEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return g_endEvent && SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

bool waitForEndRequest(int ms)
{
    return WaitForSingleObject(g_endEvent, ms < 0 ? 0 : static_cast<DWORD>(ms)) == WAIT_OBJECT_0;
}

#else

namespace {

int g_wakePipe[2] = {-1, -1};

void onTerminate(int)
{
    const char c = 1;
    // Only an async-signal-safe write here; the waiting does the rest.
    [[maybe_unused]] const auto n = ::write(g_wakePipe[1], &c, 1);
}

}  // namespace

bool listenForEndRequests()
{
    if (::pipe(g_wakePipe) != 0)
        return false;
    for (int fd : g_wakePipe)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(g_wakePipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

bool waitForEndRequest(int ms)
{
    pollfd p{g_wakePipe[0], POLLIN, 0};
    const int r = ::poll(&p, 1, ms);
    return r > 0 && (p.revents & POLLIN);
}

#endif

}  // namespace stampel
