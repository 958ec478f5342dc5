// Settings files through real session windows: saveprofilesettings reads n
// open windows' controls and writes the file; getprofilesettings closes the
// windows and opens n new ones filled from the file. A real main window,
// shown offscreen. The time is that of the call; the layout and painting it
// leaves queued run between iterations, untimed.
//
// BM_exitSteps is the main window's closing step with n sessions open (save
// to the default file, close every session window, store the placement):
// the part of a timed start-up run that comes after the first show.

#include <benchmark/benchmark.h>

#include <QString>

#include <memory>

#include "app/mainwindow/frmMain.h"
#include "base/appglobals.h"
#include "base/ending.h"
#include "guibench.h"
#include "history/historypane.h"

using namespace stampel;
using namespace stampel::bench;

namespace {

QString qPath(const std::string& p)
{
    return QString::fromStdString(p);
}

// A shown main window holding the n sessions of the file at `path`.
void openSessions(frmMain& main, const std::string& path)
{
    main.show();
    globals().SettingsChanged = false;
    main.DocumentCount = 0;
    main.getprofilesettings(qPath(path));
    globals().SettingsChanged = false;
    settle();
}

// Loading and saving write nothing in the history pane unless they fail.
void checkNoErrorEntry(benchmark::State& state, const frmMain& main, int n)
{
    if (!main.rtbHistory->lines().isEmpty())
        state.SkipWithError(main.rtbHistory->lines().constFirst().toUtf8().constData());
    else if (main.sessionWindows().size() != n)
        state.SkipWithError(("wrong number of session windows: " +
                             std::to_string(main.sessionWindows().size()) + " of " + std::to_string(n))
                                .c_str());
}

void BM_saveprofilesettings(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ScratchFolder dir;
    const std::string path = dir.file("windows.stj");
    writeSettingsFile(path, n);
    frmMain main;
    openSessions(main, path);
    for (auto _ : state)
        main.saveprofilesettings(qPath(path));
    checkNoErrorEntry(state, main, n);
    state.counters["windows"] = n;
}

void BM_getprofilesettings(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ScratchFolder dir;
    const std::string path = dir.file("windows.stj");
    writeSettingsFile(path, n);
    frmMain main;
    openSessions(main, path);
    for (auto _ : state) {
        // As File Open does: numbering from 1, and no unsaved edits to ask about.
        main.DocumentCount = 0;
        globals().SettingsChanged = false;
        main.getprofilesettings(qPath(path));
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    checkNoErrorEntry(state, main, n);
    state.counters["windows"] = n;
}

void BM_exitSteps(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ScratchFolder dir;
    const std::string path = dir.file("windows.stj");
    writeSettingsFile(path, n);
    for (auto _ : state) {
        state.PauseTiming();
        auto main = std::make_unique<frmMain>();
        openSessions(*main, path);
        state.ResumeTiming();
        main->closeUnattended();
        state.PauseTiming();
        if (!main->sessionWindows().isEmpty() || !main->rtbHistory->lines().isEmpty())
            state.SkipWithError("the closing step left windows or wrote an entry");
        main.reset();
        // The closing step notes that the program ends; the cases run after
        // this one in the same process start afresh.
        resetEndRequest();
        settle();
        state.ResumeTiming();
    }
    state.counters["windows"] = n;
}

}  // namespace

BENCHMARK(BM_saveprofilesettings)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_getprofilesettings)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_exitSteps)->Arg(10)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
