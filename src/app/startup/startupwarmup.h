#pragma once
// What the first window needs from disk, made ready in a thread of its own
// while the program starts; on a machine of two cores both go on at once.
//
// Under X11, first the X11 platform's libraries (libQt6XcbQpa and the X
// libraries it needs): Qt loads them as it makes the application object, a
// step that waits on the X server for longer than the thread's whole work.
//
// Then the font configuration: reading it (fontconfig's files and its caches
// of the installed fonts) is the largest single step of a start-up, a quarter
// of its instructions with one empty session window. The thread calls nothing
// of Qt's for it, and Qt's own call for the same configuration then finds it
// read. The first text a window measures needs it: the main thread waits for
// it before it makes the main window (waitForFonts); until then it has its own
// work (Qt's start, the one-program lock).
//
// Then the memory the start takes from the heap (glibc on Linux). Each page a
// program first touches costs the kernel a fault of its own, and a start
// touches some hundreds of new pages, most of them for the windows and their
// first picture: in a virtual machine a fault costs tens of microseconds. The
// main thread grows the heap by a block and gives it back before the thread
// starts; once the fonts are read, the thread has the kernel fill in the
// block's pages in one call and then reads a byte of each (a virtual machine
// may still stop at each page's first touch from the program otherwise), and
// the main thread then finds them there. Under X11 that is while the main
// thread's start of Qt waits on the X server.
//
// Then, once the application object and its style are there, the icon theme
// where the style looks pictures up in one (X11 desktops): the session
// window's folder button has its picture from there, and the first look-up
// reads the theme's index, thousands of lines. Only where the style looks
// the theme up for its standard pictures alone, and the platform's theme is
// one of Qt's own: Qt's icon theme look-ups are not safe from two threads,
// and the style's first standard picture waits until the thread is done
// (SharedIconStyle).
//
// Then Qt's image format plugins: the first picture read from a file (the
// toolbars' extension arrows, from Qt's own resources) has Qt load each
// plugin and the libraries behind it to ask whether it reads the file. Qt
// loads plugins under a lock of its own and hands them to the main thread;
// the main thread goes on meanwhile. Under X11, then the program icon's
// pictures, which the main window's first show hands to the window manager.
//
// Where the program is built without fontconfig (Windows) only the plugins
// are loaded.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace stampel {

class SharedIconStyle;

class StartupWarmUp {
public:
    // Starts: under X11 the platform's libraries first, then the font
    // configuration.
    StartupWarmUp();
    // Waits for the thread (finish).
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // The application object and its style are made: the icon theme and the
    // plugins may follow the fonts. From here until the style's first
    // standard picture nothing may look an icon up but through the style.
    void applicationMade(SharedIconStyle& style);
    // Waits until the font configuration is read; at once once it is.
    void waitForFonts();
    // Waits for the thread to end; plugins not begun by then are left to Qt.
    // Before the application object goes: the plugins are loaded through it.
    void finish();

private:
    enum class Step { Starting, PluginsAllowed, Ending };
    // Makes the heap's end ready for the start's memory (glibc on Linux):
    // reserved here, by the main thread before the thread starts; its pages
    // filled in by the thread (populateHeap).
    void reserveHeap();
    void populateHeap() const;
    // The heap may give back its end again (after populateHeap, or where
    // the thread does not run).
    void endHeapHold() const;
    void run();
    // Until the thread is done with the icon theme, where it reads it.
    void waitForIconTheme();
    // Moves on to `step` unless a later step was reached first.
    void reach(Step step);

    std::mutex mutex_;
    std::condition_variable changed_;
    Step step_ = Step::Starting;
    bool fontsRead_ = false;
    bool readIconTheme_ = false;
    bool iconThemeDone_ = false;
    // Qt's X11 platform library, where Qt is expected to choose X11.
    std::string x11Library_;
    std::uintptr_t heapStart_ = 0;
    std::size_t heapBytes_ = 0;
    std::thread thread_;
};

}  // namespace stampel
