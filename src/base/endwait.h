#pragma once
// Requests from the system to end, for a program that runs without an event
// loop (stampel --headless): SIGTERM, SIGINT and SIGHUP here; on Windows the
// console's Ctrl+C and Ctrl+Break, its closing, log-off and shut-down. Both
// platforms' forms live side by side in endwait.cpp.

namespace stampel {

// Starts listening; false when the system would not have it. From then on a
// closed standard output (a log reader gone) is no reason to end either.
bool listenForEndRequests();

// Waits up to `ms` milliseconds; true as soon as a request to end has come,
// and from then on at once.
bool waitForEndRequest(int ms);

}  // namespace stampel
