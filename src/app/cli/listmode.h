#pragma once
// `stampel --list FILE`: the sessions of a settings file, one line each, with
// their next rename. Runs before any window system is touched, so it works
// where there is no display at all.

#include <string>

namespace stampel {

// Prints the list on standard output and returns 0. A file that cannot be
// read gives a message on standard error and 1; so does one with a bad
// value, after the sessions read before it.
int runListMode(const std::string& path);

}  // namespace stampel
