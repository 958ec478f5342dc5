#pragma once
// Requests from the system to end the windowed program: SIGTERM, SIGINT and
// SIGHUP here; on Windows the console's Ctrl+C and Ctrl+Break, its closing,
// log-off and shut-down, and the end of the Windows session (WM_ENDSESSION).
// Both platforms' forms live side by side in endrequests.cpp. (The desktop
// session's own request to save, QGuiApplication::commitDataRequest, is the
// same on every platform and is not handled here.)

#include <functional>

namespace stampel {

// On the first request, notes at once that the program is to end
// (noteEndRequested) and then runs `onEnd` in the main thread, from the event
// loop or from inside whatever modal loop is running; later requests change
// nothing. Only the first call installs anything.
void watchEndRequests(std::function<void()> onEnd);

}  // namespace stampel
