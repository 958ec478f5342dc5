// Active sessions at a minute that is due for none of them: the cost of one
// minute's schedule test across n session windows of a shown main window,
// with the system clock and locale as the program runs them. BM_SessionTick
// runs each session's Timer1_Timer; BM_MinuteTick delivers the shared tick,
// as the program does at the start of each minute.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QString>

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

}  // namespace

// A fixed number of rounds, so the windows are set up once per run.
BENCHMARK(BM_SessionTick)->Arg(100)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionTick)->Arg(1000)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinuteTick)->Arg(100)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinuteTick)->Arg(1000)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
