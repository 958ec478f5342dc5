#include "app/startup/startupwarmup.h"

#include <QImageReader>

#include <cstdlib>
#include <system_error>

#ifdef STAMPEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

// The heap made ready: glibc's allocator, a kernel that can fill in a range
// of pages at once, and no sanitizer's allocator in its place.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define STAMPEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define STAMPEL_SANITIZED 1
#endif
#endif
#if defined(__GLIBC__) && !defined(STAMPEL_SANITIZED)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#if defined(MADV_POPULATE_WRITE)
#define STAMPEL_START_HEAP 1
#endif
#endif

namespace stampel {

namespace {

#ifdef STAMPEL_START_HEAP
// What a start with a few session windows takes from the heap, with room to
// spare: the main window's first picture alone is most of a megabyte.
constexpr std::size_t kStartHeapBytes = std::size_t{4} << 20;
#endif

}  // namespace

StartupWarmUp::StartupWarmUp()
{
    reserveHeap();
    // A thread that cannot be started leaves it all to Qt, as before.
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        fontsRead_ = true;
    }
}

StartupWarmUp::~StartupWarmUp()
{
    finish();
}

void StartupWarmUp::finish()
{
    reach(Step::Ending);
    if (thread_.joinable())
        thread_.join();
}

void StartupWarmUp::applicationMade()
{
    reach(Step::PluginsAllowed);
}

void StartupWarmUp::waitForFonts()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return fontsRead_; });
}

void StartupWarmUp::reach(Step step)
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (step_ < step)
            step_ = step;
    }
    changed_.notify_all();
}

void StartupWarmUp::reserveHeap()
{
#ifdef STAMPEL_START_HEAP
    // Blocks of up to twice this size come from the heap rather than from
    // mappings of their own (the pictures windows are drawn in), and the
    // heap keeps as much free at its end rather than giving it back and
    // taking it again. glibc moves its own limits that way as a program
    // frees its first large blocks; here they are set from the start.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kStartHeapBytes)) != 1 ||
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kStartHeapBytes)) != 1)
        return;
    // Grown by a block and given it back, the heap keeps it free at its end:
    // the start takes its memory from there.
    void* block = std::malloc(kStartHeapBytes);
    if (!block)
        return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (at + page - 1) & ~(page - 1);
    const std::uintptr_t end = (at + kStartHeapBytes) & ~(page - 1);
    std::free(block);
    if (end > first) {
        heapStart_ = first;
        heapBytes_ = end - first;
    }
#endif
}

void StartupWarmUp::populateHeap() const
{
#ifdef STAMPEL_START_HEAP
    // The kernel gives the pages all at once, a fraction of what taking
    // each on its first touch costs (most in a virtual machine). Only page
    // tables change: what the main thread keeps there meanwhile stays as it
    // is, and an error (an older kernel) leaves the pages to come one by one.
    if (heapBytes_ > 0)
        madvise(reinterpret_cast<void*>(heapStart_), heapBytes_, MADV_POPULATE_WRITE);
#endif
}

void StartupWarmUp::run()
{
#ifdef STAMPEL_HAVE_FONTCONFIG
    FcInit();
#endif
    {
        std::unique_lock<std::mutex> lock(mutex_);
        fontsRead_ = true;
        changed_.notify_all();
        // Qt's plugins only once the application object is there: it tells
        // Qt where they are.
        changed_.wait(lock, [this] { return step_ >= Step::PluginsAllowed; });
        if (step_ == Step::Ending)
            return;
    }
    // After the fonts, which the main thread waits for.
    populateHeap();
    QImageReader::supportedImageFormats();
}

}  // namespace stampel
