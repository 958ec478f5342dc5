#pragma once
// Timing the program from the outside (bench/run_benchmarks.py). With
// STAMPEL_BENCH_PROBE set, the program writes lines "<event> <value>" to
// standard output, times in nanoseconds of the monotonic clock that every
// process on the machine shares:
//   usable <ns>    the main window is shown and painted, and the events that
//                  its first show left queued have run
//   rss <bytes>    memory at that moment: resident set
//   heap <bytes>   and heap in use
//   closing <ns>   the closing step begins (exit saving, every window closed)
//   closed <ns>    and has ended
//   ended <ns>     the main window and what it held are gone: the program
//                  only returns from main() after it
// With STAMPEL_BENCH_EXIT_AFTER_SHOW set as well, the program closes as soon
// as it is usable. Header only: the bare window the start-up is compared with
// reports the same way.

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__unix__)
#include <unistd.h>
#endif

namespace stampel {

class StartupProbe final : public QObject {
public:
    static bool requested() { return qEnvironmentVariableIsSet("STAMPEL_BENCH_PROBE"); }

    // Watches `window`, which has just been shown; `closeWindow` runs its closing step.
    static void watch(QWidget* window, std::function<void()> closeWindow)
    {
        if (!requested() || !window->windowHandle())
            return;
        auto* probe = new StartupProbe(window, std::move(closeWindow));
        window->windowHandle()->installEventFilter(probe);
    }

    // The main window has been deleted.
    static void ended()
    {
        if (requested())
            report("ended", now());
    }

private:
    StartupProbe(QWidget* window, std::function<void()> closeWindow)
        : QObject(window), window_(window), close_(std::move(closeWindow))
    {}

    static long long now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    static void report(const char* event, long long value)
    {
        std::printf("%s %lld\n", event, value);
        std::fflush(stdout);
    }

    static long long residentBytes()
    {
#if defined(__unix__)
        long long pages = 0;
        long long resident = 0;
        std::ifstream statm("/proc/self/statm");
        statm >> pages >> resident;
        return resident * ::sysconf(_SC_PAGESIZE);
#else
        return 0;
#endif
    }

    static long long heapBytes()
    {
#if defined(__GLIBC__)
        const struct mallinfo2 m = ::mallinfo2();
        return static_cast<long long>(m.uordblks + m.hblkhd);
#else
        return 0;
#endif
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Expose && window_ && window_->windowHandle() == watched &&
            window_->windowHandle()->isExposed()) {
            seen_ = true;
            // The expose event paints the window once this filter returns; the
            // zero timer runs after it and after everything queued before.
            QTimer::singleShot(0, this, [this] { usable(); });
        }
        return false;
    }

    void usable()
    {
        // Whatever the first show queued (layout, painting, deferred deletes) runs first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        report("usable", now());
        report("rss", residentBytes());
        report("heap", heapBytes());
        if (!qEnvironmentVariableIsSet("STAMPEL_BENCH_EXIT_AFTER_SHOW"))
            return;
        report("closing", now());
        close_();
        report("closed", now());
    }

    QPointer<QWidget> window_;
    std::function<void()> close_;
    bool seen_ = false;
};

}  // namespace stampel
