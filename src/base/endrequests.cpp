#include "base/endrequests.h"

#include <QCoreApplication>

#include "base/ending.h"

#ifdef _WIN32
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QMetaObject>

#include <windows.h>
#else
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#endif

namespace stampel {

namespace {

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

// In the main thread only.
void runOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    endHandler()();
}

}  // namespace

#ifdef _WIN32

namespace {

// The system ends the program as soon as it answers WM_ENDSESSION, so the
// closing steps run before the answer, not later from the event loop.
class EndSessionFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam) {
            noteEndRequested();
            runOnce();
        }
        return false;
    }
};

// Called by the system on a thread of its own.
BOOL WINAPI onConsoleEvent(DWORD type)
{
    noteEndRequested();
    QMetaObject::invokeMethod(qApp, &runOnce, Qt::QueuedConnection);
    // After a close, log-off or shut-down the system ends the process as soon
    // as this returns: the main thread is given the time the system allows
    // for its closing steps, at whose end it ends the process itself.
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT)
        Sleep(5000);
    return TRUE;
}

}  // namespace

void watchEndRequests(std::function<void()> onEnd)
{
    if (endHandler())
        return;
    endHandler() = std::move(onEnd);
    QCoreApplication::instance()->installNativeEventFilter(new EndSessionFilter);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

#else

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // Seen at once by work that runs before the main loop (the loading at
    // start-up), which stops at its next step.
    noteEndRequested();
    const char c = 1;
    // Only async-signal-safe work here; the main loop does the rest.
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

}  // namespace

void watchEndRequests(std::function<void()> onEnd)
{
    if (g_signalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    endHandler() = std::move(onEnd);
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        char c;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &c, 1);
        notifier->setEnabled(false);
        runOnce();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

#endif

}  // namespace stampel
