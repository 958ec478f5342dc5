#include "app/startup/startupwarmup.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#ifdef STAMPEL_HAVE_FONTCONFIG
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#endif

#include "app/mainwindow/imagelist.h"
#include "app/mainwindow/sharediconstyle.h"

// The heap made ready: glibc's allocator, a kernel that can fill in a range
// of pages at once, and no sanitizer's allocator in its place.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define STAMPEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define STAMPEL_SANITIZED 1
#endif
#endif
#if defined(__GLIBC__)
#include <link.h>
#endif
#if defined(__GLIBC__) && !defined(STAMPEL_SANITIZED)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#if defined(MADV_POPULATE_WRITE)
#define STAMPEL_START_HEAP 1
#endif
#endif
// Processors whose load of a byte is written out below (touchPage).
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
#define STAMPEL_TOUCH_PAGES 1
#endif

namespace stampel {

namespace {

#ifdef STAMPEL_START_HEAP
// What a start with a few session windows takes from the heap, with room to
// spare: the main window's first picture alone is most of a megabyte.
constexpr std::size_t kStartHeapBytes = std::size_t{4} << 20;

#ifdef STAMPEL_TOUCH_PAGES
// Reads the byte at `at` with the processor's own load. The main thread may
// be writing to that page meanwhile: a read of the language's would then be a
// data race, while the processor's load leaves whatever is there as it is.
// The value read is not wanted.
inline void touchPage(std::uintptr_t at)
{
#if defined(__aarch64__)
    [[maybe_unused]] unsigned int byte = 0;
    __asm__ volatile("ldrb %w0, [%1]" : "=r"(byte) : "r"(at) : "memory");
#else
    __asm__ volatile("movb (%0), %%al" : : "r"(at) : "al", "memory");
#endif
}
#endif
#endif

#ifdef STAMPEL_HAVE_FONTCONFIG
// Whether Qt will pick its X11 platform, as far as the environment tells
// before Qt looks: the platform asked for by name, else the desktop
// session's type, else a display to draw on. Read before the thread starts,
// as Qt may change the environment while it starts.
bool x11Expected()
{
    const auto set = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value ? std::string_view(value) : std::string_view();
    };
    if (const std::string_view platform = set("QT_QPA_PLATFORM"); !platform.empty())
        return platform.substr(0, 3) == "xcb";
    if (const std::string_view session = set("XDG_SESSION_TYPE"); !session.empty())
        return session == "x11";
    return !set("DISPLAY").empty() && set("WAYLAND_DISPLAY").empty();
}

// Qt's X11 platform library, from the folder of the Qt the program runs
// with (never another Qt's); empty where it cannot be told.
std::string x11PlatformLibrary()
{
    Dl_info info{};
    // Any function of Qt's GUI library names its file.
    if (dladdr(reinterpret_cast<const void*>(&QGuiApplication::platformName), &info) == 0 || !info.dli_fname)
        return {};
    const std::string gui(info.dli_fname);
    const std::size_t slash = gui.rfind('/');
    if (slash == std::string::npos)
        return {};
    return gui.substr(0, slash + 1) + "libQt" + std::to_string(QT_VERSION_MAJOR) + "XcbQpa.so." +
        std::to_string(QT_VERSION_MAJOR);
}
#endif

// Whether the platform's theme came from a plugin rather than from Qt's GUI
// library itself: a plugin may make its own icons, from code of its own.
bool platformThemePluginLoaded()
{
#if defined(__GLIBC__)
    bool loaded = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/platformthemes/")) {
                *static_cast<bool*>(found) = true;
                return 1;
            }
            return 0;
        },
        &loaded);
    return loaded;
#else
    // Elsewhere there is no icon theme to read.
    return true;
#endif
}

}  // namespace

StartupWarmUp::StartupWarmUp()
{
    reserveHeap();
#ifdef STAMPEL_HAVE_FONTCONFIG
    if (x11Expected())
        x11Library_ = x11PlatformLibrary();
#endif
    // A thread that cannot be started leaves it all to Qt, as before.
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        fontsRead_ = true;
        endHeapHold();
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

void StartupWarmUp::applicationMade(SharedIconStyle& style)
{
    const bool readTheme =
        thread_.joinable() && style.looksUpThemeForStandardPicturesOnly() && !platformThemePluginLoaded();
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (step_ < Step::PluginsAllowed) {
            step_ = Step::PluginsAllowed;
            readIconTheme_ = readTheme;
        }
    }
    changed_.notify_all();
    if (readTheme)
        style.waitBeforeFirstPicture([this] { waitForIconTheme(); });
}

void StartupWarmUp::waitForIconTheme()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !readIconTheme_ || iconThemeDone_; });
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
    // Until the thread has read the block's pages the heap gives nothing
    // back at its end: a page given back would be gone under its read.
    if (end > first && mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max()) == 1) {
        heapStart_ = first;
        heapBytes_ = end - first;
    }
    std::free(block);
#endif
}

void StartupWarmUp::endHeapHold() const
{
#ifdef STAMPEL_START_HEAP
    if (heapBytes_ > 0)
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kStartHeapBytes));
#endif
}

void StartupWarmUp::populateHeap() const
{
#ifdef STAMPEL_START_HEAP
    if (heapBytes_ == 0)
        return;
    // The kernel gives the pages all at once, a fraction of what taking
    // each on its first touch costs (most in a virtual machine). Only page
    // tables change: what the main thread keeps there meanwhile stays as it
    // is, and an error (an older kernel) leaves the pages to come one by one.
    madvise(reinterpret_cast<void*>(heapStart_), heapBytes_, MADV_POPULATE_WRITE);
#ifdef STAMPEL_TOUCH_PAGES
    // Then a byte of each page is read here, in the program. A virtual
    // machine whose host keeps page tables of its own for it still stops at
    // each page's first touch from the program, kernel's fill or not (some
    // microseconds a page, one megabyte of picture a millisecond); a read
    // from any of the program's threads does it once for all of them. From
    // the block's end down: the main thread takes its memory from the start.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (std::uintptr_t at = heapStart_ + heapBytes_; at > heapStart_;) {
        at -= page;
        touchPage(at);
    }
#endif
#endif
}

void StartupWarmUp::run()
{
#ifdef STAMPEL_HAVE_FONTCONFIG
    // Under X11 the main thread's start of Qt waits on the X server for much
    // longer than the font configuration takes: the platform's libraries
    // come first, and Qt's own loading of them then finds them there. They
    // stay loaded, as Qt keeps its plugins; a platform other than the one
    // expected leaves them unused.
    if (!x11Library_.empty()) {
        dlopen(x11Library_.c_str(), RTLD_LAZY | RTLD_LOCAL);
        // The X cursor library, which Qt's X11 platform loads by this name.
        dlopen("libXcursor.so.1", RTLD_LAZY | RTLD_LOCAL);
    }
    FcInit();
#endif
    bool ending = false;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        fontsRead_ = true;
        ending = step_ == Step::Ending;
    }
    changed_.notify_all();
    // After the fonts, which the main thread waits for. Under X11 the main
    // thread's start of Qt is still waiting on the X server; elsewhere the
    // application object is made by now, as a rule.
    if (!ending)
        populateHeap();
    endHeapHold();
    bool readTheme = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The icon theme and Qt's plugins only once the application object
        // is there: it tells Qt where they are.
        changed_.wait(lock, [this] { return step_ >= Step::PluginsAllowed; });
        readTheme = readIconTheme_ && step_ != Step::Ending;
    }
    // First the icon theme: the main thread's first standard picture waits for it.
    if (readTheme)
        SharedIconStyle::readIconThemeAhead();
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        iconThemeDone_ = true;
        ending = step_ == Step::Ending;
    }
    changed_.notify_all();
    if (ending)
        return;
    QImageReader::supportedImageFormats();
    // Under X11 the main window's first show hands the program icon's
    // pictures to the window manager, each read from its PNG first.
    if (!x11Library_.empty())
        readApplicationIconAhead();
}

}  // namespace stampel
