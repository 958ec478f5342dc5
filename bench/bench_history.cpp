// The history pane of a real main window, shown offscreen.
//
// BM_AddToHistory_Fill writes 100,000 entries into an empty pane in blocks of
// 10,000 and gives the time per entry of each block: the cost of an entry
// must not grow with the pane. The event loop's share (layout, painting) runs
// every 100 entries inside the timed block, since the user pays for it too.
// The memory held per entry is the growth of the resident set (and of the
// heap in use) over the fill, divided by the number of entries.
//
// BM_PlainTextEditFill is its floor: the same texts appended to a plain
// QPlainTextEdit of the same size, shown the same way, with the same events
// run as often.
//
// BM_HistorySaveFile saves that full pane as a new log file, as cp makes a new
// copy; BM_HistorySaveFileOver saves it over the log saved before, which is
// flushed to disk before it is replaced. The floor is copying the same bytes:
// BM_CopyLogFile reads the saved file and writes it with the durable writer
// (flushed to disk, renamed into place); BM_CopyLogFilePlain does what cp
// does, without the flush.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow/frmMain.h"
#include "core/fileio.h"
#include "guibench.h"
#include "history/entrytext.h"
#include "history/historypane.h"

using namespace stampel;
using namespace stampel::bench;

namespace {

constexpr int kEntries = 100'000;
constexpr int kBlock = 10'000;
constexpr int kEventsEvery = 100;

// The main window the fill leaves behind, for the save.
std::unique_ptr<frmMain> g_filled;

double residentBytes()
{
    long pages = 0;
    long resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

double heapBytesInUse()
{
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// Entries as a busy run writes them: mostly renames, some activations and errors.
std::vector<std::string> blockTexts(int first)
{
    std::vector<std::string> out;
    out.reserve(kBlock);
    for (int i = first; i < first + kBlock; ++i) {
        const std::string ts =
            "5/" + std::to_string(1 + i % 28) + "/2003 10:" + std::to_string(10 + i % 50) + ":00 AM";
        switch (i % 4) {
        case 0:
            out.push_back(entry::activated(ts, "File Stampel " + std::to_string(1 + i % 10)));
            break;
        case 1:
            out.push_back(entry::error(ts, ctx::Session, Error{58, "File already exists"}));
            break;
        default:
            out.push_back(entry::renamed(ts, "/home/user/exports/daily report " + std::to_string(i) + ".txt",
                                         "/home/user/exports/report030514-" + std::to_string(i) + ".log"));
            break;
        }
    }
    return out;
}

std::unique_ptr<frmMain> shownMainWindow()
{
    auto main = std::make_unique<frmMain>();
    main->show();
    settle();
    return main;
}

// Fills the pane AddToHistory writes to (the newest main window's); returns
// the seconds each block of kBlock entries took.
std::vector<double> fill()
{
    std::vector<double> seconds;
    for (int first = 0; first < kEntries; first += kBlock) {
        const std::vector<std::string> texts = blockTexts(first);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i) {
            AddToHistory(i % 4 == 1 ? IconError : IconInfo, texts[static_cast<std::size_t>(i)]);
            if ((i + 1) % kEventsEvery == 0)
                settle();
        }
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return seconds;
}

void BM_AddToHistory_Fill(benchmark::State& state)
{
    for (auto _ : state) {
        g_filled.reset();
        settle();
        auto main = shownMainWindow();
        const double rssBefore = residentBytes();
        const double heapBefore = heapBytesInUse();
        std::vector<double> seconds;
        try {
            seconds = fill();
        } catch (const Failure& f) {
            state.SkipWithError(f.error.description.c_str());
            return;
        }
        const double rssAfter = residentBytes();
        const double heapAfter = heapBytesInUse();

        double total = 0;
        for (std::size_t b = 0; b < seconds.size(); ++b) {
            total += seconds[b];
            char name[32];
            std::snprintf(name, sizeof name, "block%02zu_us", b + 1);
            state.counters[name] = seconds[b] * 1e6 / kBlock;
        }
        state.SetIterationTime(total);
        state.counters["first10k_us_per_entry"] = seconds.front() * 1e6 / kBlock;
        state.counters["last10k_us_per_entry"] = seconds.back() * 1e6 / kBlock;
        state.counters["rss_bytes_per_entry"] = (rssAfter - rssBefore) / kEntries;
        state.counters["heap_bytes_per_entry"] = (heapAfter - heapBefore) / kEntries;
        if (main->rtbHistory->icons().size() != kEntries)
            state.SkipWithError("the pane does not hold every entry");
        g_filled = std::move(main);
    }
}

void BM_PlainTextEditFill(benchmark::State& state)
{
    for (auto _ : state) {
        auto main = shownMainWindow();
        // In the pane's place, at its size.
        auto* plain = new QPlainTextEdit(main->rtbHistory->parentWidget());
        plain->setReadOnly(true);
        plain->setGeometry(main->rtbHistory->geometry());
        main->rtbHistory->hide();
        plain->show();
        settle();
        std::vector<double> seconds;
        for (int first = 0; first < kEntries; first += kBlock) {
            const std::vector<std::string> texts = blockTexts(first);
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBlock; ++i) {
                plain->appendPlainText(QString::fromStdString(texts[static_cast<std::size_t>(i)]));
                plain->verticalScrollBar()->setValue(plain->verticalScrollBar()->maximum());
                if ((i + 1) % kEventsEvery == 0)
                    settle();
            }
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        double total = 0;
        for (std::size_t b = 0; b < seconds.size(); ++b) {
            total += seconds[b];
            char name[32];
            std::snprintf(name, sizeof name, "block%02zu_us", b + 1);
            state.counters[name] = seconds[b] * 1e6 / kBlock;
        }
        state.SetIterationTime(total);
        state.counters["first10k_us_per_entry"] = seconds.front() * 1e6 / kBlock;
        state.counters["last10k_us_per_entry"] = seconds.back() * 1e6 / kBlock;
        main.reset();
        settle();
    }
}

void BM_HistorySaveFile(benchmark::State& state)
{
    if (!g_filled || g_filled->rtbHistory->icons().size() != kEntries) {
        g_filled.reset();
        g_filled = shownMainWindow();
        fill();
    }
    ScratchFolder dir;
    const QString path = QString::fromStdString(dir.file("history.log"));
    const bool over = state.range(0) != 0;
    if (over)
        g_filled->rtbHistory->SaveFile(path);
    for (auto _ : state) {
        try {
            g_filled->rtbHistory->SaveFile(path);
        } catch (const Failure& f) {
            state.SkipWithError(f.error.description.c_str());
            return;
        }
        if (!over) {
            // Saved anew each time, as cp makes its copy.
            state.PauseTiming();
            std::filesystem::remove(dir.file("history.log"));
            state.ResumeTiming();
        }
    }
    state.counters["entries"] = kEntries;
    state.counters["file_bytes"] = static_cast<double>(g_filled->rtbHistory->plainTextBytes().size());
}

// The log file of the full pane, saved once, for the copies.
const std::string& savedLog(ScratchFolder& dir)
{
    static std::string path;
    if (path.empty() || !std::filesystem::exists(path)) {
        if (!g_filled || g_filled->rtbHistory->icons().size() != kEntries) {
            g_filled.reset();
            g_filled = shownMainWindow();
            fill();
        }
        path = dir.file("saved.log");
        g_filled->rtbHistory->SaveFile(QString::fromStdString(path));
    }
    return path;
}

void BM_CopyLogFile(benchmark::State& state)
{
    ScratchFolder dir;
    const std::string& from = savedLog(dir);
    const std::string to = dir.file("copy.log");
    for (auto _ : state) {
        std::string bytes;
        bool missing = false;
        if (const auto failure = readWholeFile(from, bytes, missing)) {
            state.SkipWithError(failure->description.c_str());
            return;
        }
        if (const auto failure = writeFileAtomically(to, bytes)) {
            state.SkipWithError(failure->description.c_str());
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(to));
}

void BM_CopyLogFilePlain(benchmark::State& state)
{
    ScratchFolder dir;
    const std::string& from = savedLog(dir);
    const std::string to = dir.file("copy.log");
    for (auto _ : state) {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        if (!out.flush())
            state.SkipWithError("copy failed");
    }
}

}  // namespace

BENCHMARK(BM_AddToHistory_Fill)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextEditFill)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistorySaveFile)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistorySaveFile)
    ->Name("BM_HistorySaveFileOver")
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLogFile)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLogFilePlain)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv, [] { g_filled.reset(); });
}
