// Active sessions at a minute that is due for none of them: the cost of one
// minute's schedule test across n session windows of a shown main window,
// with the system clock and locale as the program runs them. BM_SessionTick
// runs each session's Timer1_Timer; BM_MinuteTick delivers the shared tick,
// as the program does at the start of each minute.
//
// BM_DueMinute: 1,000 active sessions all due in the same minute, with View >
// Sessions shown (1) or hidden (0), under a clock that stands at the start of
// that minute. One shared tick; the counters give the seconds from the tick to
// the last rename, to the moment the event loop has nothing left to do (the
// list and the windows up to date), and the processor time of it all.
//
// BM_SessionsList: View > Sessions shown and hidden again with 1,000 session
// windows open: the processor time of each, painting included, and of the
// first show alone, which makes the list.

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <time.h>

#include <chrono>
#include <memory>

#include "app/mainwindow/frmMain.h"
#include "base/appglobals.h"
#include "base/seams.h"
#include "guibench.h"
#include "history/historypane.h"
#include "session/frmDocument.h"
#include "session/minuteticker.h"

using namespace stampel;
using namespace stampel::bench;

namespace {

// n sessions, all active, set six hours away from now.
std::unique_ptr<frmMain> activeSessions(int n)
{
    auto main = std::make_unique<frmMain>();
    main->show();
    const int hour24 = (QTime::currentTime().hour() + 6) % 24;
    for (int k = 0; k < n; ++k) {
        frmDocument* d = main->NewSessionWindow();
        d->Text1->setText(QStringLiteral("/nonexistent/daily report %1.txt").arg(k));
        d->cboHour->setCurrentIndex((hour24 + 11) % 12);  // list position of the 12-hour hour
        d->cboMin->setEditText(QStringLiteral("05"));
        d->cboAmPm->setCurrentIndex(hour24 < 12 ? 0 : 1);
        d->cmdActivate_Click();
    }
    globals().SettingsChanged = false;
    settle();
    return main;
}

void BM_SessionTick(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto main = activeSessions(n);
    const QList<frmDocument*> docs = main->sessionWindows();
    const auto entries = main->rtbHistory->icons().size();
    for (auto _ : state) {
        for (frmDocument* d : docs)
            d->Timer1_Timer();
    }
    if (main->rtbHistory->icons().size() != entries)
        state.SkipWithError("a tick wrote an entry: a session was due");
    state.counters["sessions"] = n;
    globals().SettingsChanged = false;
}

void BM_MinuteTick(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto main = activeSessions(n);
    const auto entries = main->rtbHistory->icons().size();
    if (MinuteTicker::shared().memberCount() != n)
        state.SkipWithError("not every session hears the shared tick");
    for (auto _ : state)
        MinuteTicker::shared().tick();
    if (main->rtbHistory->icons().size() != entries)
        state.SkipWithError("a tick wrote an entry: a session was due");
    state.counters["sessions"] = n;
    globals().SettingsChanged = false;
}

// The processor time of this process, in seconds.
double processSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs the event loop's work until none is left.
void settleAll()
{
    for (int quiet = 0; quiet < 3;) {
        settle();
        quiet = QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
    }
}

// The ticks' stamps under a clock that stands still: system time is its
// wall time, and the monotonic time runs with it.
class StandingTicks final : public TickSource {
public:
    explicit StandingTicks(const FixedClock& clock) : clock_(clock) {}
    TickStamp stamp() const override
    {
        TickStamp s;
        s.wall = clock_.now();
        const LocalDateTime& w = s.wall;
        s.systemMs = QDateTime(QDate(w.year, w.month, w.day), QTime(w.hour, w.minute, w.second), Qt::UTC)
                         .toMSecsSinceEpoch();
        s.monotonicMs = s.systemMs;
        return s;
    }

private:
    const FixedClock& clock_;
};

void BM_DueMinute(benchmark::State& state)
{
    const bool listShown = state.range(0) == 1;
    constexpr int kSessions = 1000;
    ScratchFolder dir;
    for (auto _ : state) {
        FixedClock clock(LocalDateTime{2003, 5, 14, 10, 4, 30});
        StandingTicks ticks(clock);
        setAppClock(&clock);
        setAppTickSource(&ticks);
        auto main = std::make_unique<frmMain>();
        main->showSessionsList(listShown);
        main->show();
        for (int k = 0; k < kSessions; ++k) {
            const QString input = QString::fromStdString(dir.file("in" + std::to_string(k) + ".log"));
            QFile f(input);
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
            frmDocument* d = main->NewSessionWindow();
            d->Text1->setText(input);
            d->txtPreAmble->setText(QStringLiteral("S%1_").arg(k));
            d->cboHour->setCurrentIndex(9);  // "10"
            d->cboMin->setEditText(QStringLiteral("05"));
            d->chkCatchUp->setChecked(false);
            d->cmdActivate_Click();
        }
        globals().SettingsChanged = false;
        settleAll();
        const auto entries = main->rtbHistory->icons().size();

        // The minute's tick, timed as a whole.
        clock.set({2003, 5, 14, 10, 5, 0});
        const double cpu0 = processSeconds();
        const double start = wallSeconds();
        MinuteTicker::shared().tick();
        const double renamed = wallSeconds();
        settleAll();
        const double settled = wallSeconds();
        const double cpu = processSeconds() - cpu0;
        state.SetIterationTime(settled - start);
        state.counters["renamed_s"] = renamed - start;
        state.counters["settled_s"] = settled - start;
        state.counters["cpu_s"] = cpu;
        if (main->rtbHistory->icons().size() - entries != kSessions)
            state.SkipWithError("not every session renamed its file");
        globals().SettingsChanged = false;
        main.reset();
        settle();
        setAppTickSource(nullptr);
        setAppClock(nullptr);
    }
    state.counters["sessions"] = kSessions;
}

void BM_SessionsList(benchmark::State& state)
{
    constexpr int kSessions = 1000;
    auto main = std::make_unique<frmMain>();
    main->show();
    for (int k = 0; k < kSessions; ++k) {
        frmDocument* d = main->NewSessionWindow();
        d->Text1->setText(QStringLiteral("/home/user/exports/daily report %1.txt").arg(k));
    }
    globals().SettingsChanged = false;
    settleAll();
    double shown = 0;
    double hidden = 0;
    double first = 0;
    int rounds = 0;
    for (auto _ : state) {
        double cpu0 = processSeconds();
        main->showSessionsList(true);
        settleAll();
        const double show = processSeconds() - cpu0;
        shown += show;
        if (rounds == 0)
            first = show;
        cpu0 = processSeconds();
        main->showSessionsList(false);
        settleAll();
        hidden += processSeconds() - cpu0;
        ++rounds;
    }
    state.counters["show_cpu_s"] = shown / rounds;
    state.counters["first_show_cpu_s"] = first;
    state.counters["hide_cpu_s"] = hidden / rounds;
    state.counters["sessions"] = kSessions;
    globals().SettingsChanged = false;
}

// A number of shared ticks in one go, for counting what they ask of the
// system from the outside: run_benchmarks.py runs it under strace and counts
// the calls between the two marks, stat calls of names that do not exist, so
// that what the set-up asks (which varies with the clock's own minutes
// passing meanwhile) is left out.
void BM_TickRounds(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int rounds = static_cast<int>(state.range(1));
    const auto main = activeSessions(n);
    const auto mark = [](const char* name) {
        struct stat st {};
        ::stat(name, &st);
    };
    for (auto _ : state) {
        mark("/stampel-bench-rounds-begin");
        for (int i = 0; i < rounds; ++i)
            MinuteTicker::shared().tick();
        mark("/stampel-bench-rounds-end");
    }
    state.counters["sessions"] = n;
    state.counters["rounds"] = rounds;
    globals().SettingsChanged = false;
}

}  // namespace

BENCHMARK(BM_TickRounds)->Args({1000, 20})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueMinute)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionsList)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// A fixed number of rounds, so the windows are set up once per run.
BENCHMARK(BM_SessionTick)->Arg(100)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionTick)->Arg(1000)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinuteTick)->Arg(100)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinuteTick)->Arg(1000)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
