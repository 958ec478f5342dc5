#pragma once
// The font configuration, read in a thread of its own while the program
// starts. Reading it (fontconfig's files and its caches of the installed
// fonts) is the largest single step of a start-up: a quarter of its
// instructions with one empty session window. The first text a window
// measures needs it; until
// then the main thread has its own work (Qt's start, the one-program lock),
// and on a machine of two cores both go on at once.
//
// The thread calls nothing of Qt's: Qt's own call for the same configuration
// then finds it read. Where the program is built without fontconfig (Windows)
// there is nothing to read.

#include <thread>

namespace stampel {

class FontWarmUp {
public:
    // Starts reading.
    FontWarmUp();
    // Waits for the reading to end.
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits for the reading to end; at once once it has.
    void wait();

private:
    std::thread thread_;
};

}  // namespace stampel
