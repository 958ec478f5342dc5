// Settings files without windows: the INI reader and writer, and the .stj
// format's save and load, on files of 10, 1,000 and 10,000 sessions.
// Wall-clock time throughout: a save waits for the disk (fsync), and that wait
// is part of what the user waits for.

#include <benchmark/benchmark.h>

#include <string>

#include "benchsupport.h"
#include "settings/profile.h"
#include "settings/stjformat.h"

using namespace stampel;
using namespace stampel::bench;

namespace {

// Takes every value as the windows would, and keeps nothing but a count.
class CountingTarget final : public SettingsLoadTarget {
public:
    std::size_t bytes = 0;
    void closeAllSessions() override {}
    void setWindowState(int) override {}
    void openSession() override {}
    void setInputFile(const std::string& v) override { bytes += v.size(); }
    void setFileExtension(const std::string& v) override { bytes += v.size(); }
    void setPreamble(const std::string& v) override { bytes += v.size(); }
    void setHourIndex(int) override {}
    void setMin(const std::string& v) override { bytes += v.size(); }
    void setAmPmIndex(int) override {}
    void setFrequencyIndex(int) override {}
};

void failOn(benchmark::State& state, const std::optional<Error>& failure)
{
    if (failure)
        state.SkipWithError(failure->description.c_str());
}

// ---- INI reader and writer ----

void BM_ProfileRead(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ScratchFolder dir;
    const std::string path = dir.file("read.stj");
    writeSettingsFile(path, n);
    for (auto _ : state) {
        ProfileDocument doc;
        failOn(state, readProfileFile(path, doc));
        benchmark::DoNotOptimize(doc);
    }
    state.counters["sessions"] = n;
}

void BM_ProfileWrite(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ScratchFolder dir;
    const std::string path = dir.file("write.stj");
    writeSettingsFile(path, n);
    ProfileDocument doc;
    failOn(state, readProfileFile(path, doc));
    for (auto _ : state)
        failOn(state, writeProfileFile(path, doc));
    state.counters["sessions"] = n;
}

// One key of the last session, spelled in another case: the worst place for a
// search that walks the file.
void BM_ProfileLookup(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ScratchFolder dir;
    const std::string path = dir.file("lookup.stj");
    writeSettingsFile(path, n);
    ProfileDocument doc;
    failOn(state, readProfileFile(path, doc));
    const std::string section = "SESSION" + std::to_string(n);
    for (auto _ : state) {
        auto v = doc.value(section, "preamble");
        if (!v)
            state.SkipWithError("key not found");
        benchmark::DoNotOptimize(v);
    }
    state.counters["sessions"] = n;
}

// ---- .stj format ----

// As at every exit: the file holds the same number of sessions already, so the
// save reads it, replaces every value and writes it back.
void BM_StjSave(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ScratchFolder dir;
    const std::string path = dir.file("save.stj");
    writeSettingsFile(path, n);
    const auto sessions = sampleSessions(n);
    for (auto _ : state)
        failOn(state, saveSettingsFile(path, 0, sessions));
    state.counters["sessions"] = n;
}

void BM_StjLoad(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ScratchFolder dir;
    const std::string path = dir.file("load.stj");
    writeSettingsFile(path, n);
    std::vector<int> flags;
    for (auto _ : state) {
        CountingTarget target;
        failOn(state, loadSettingsFile(path, target, flags));
        benchmark::DoNotOptimize(target.bytes);
    }
    state.counters["sessions"] = n;
}

void sessionCounts(benchmark::internal::Benchmark* b)
{
    b->Arg(10)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_ProfileRead)->Apply(sessionCounts);
BENCHMARK(BM_ProfileWrite)->Apply(sessionCounts);
BENCHMARK(BM_ProfileLookup)->Apply(sessionCounts)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_StjSave)->Apply(sessionCounts);
BENCHMARK(BM_StjLoad)->Apply(sessionCounts);

BENCHMARK_MAIN();
