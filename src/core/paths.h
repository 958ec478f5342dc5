#pragma once
// Splitting paths into their folder and name parts, by this platform's separators,
// and the longest path it takes.

#include <climits>
#include <filesystem>
#include <string>
#include <string_view>

namespace stampel {

// The directory separators of this platform: "/" here, "\\/" on Windows.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "\\/";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

// The longest path this platform's file functions accept: PATH_MAX bytes
// (4096 on Linux) here, 32767 characters on Windows with long paths.
#ifdef _WIN32
inline constexpr int kLongestPath = 32767;
#else
inline constexpr int kLongestPath = PATH_MAX;
#endif

// The part of a path after its last separator: the whole text when it holds
// none, empty when it ends with one.
std::string FileNamePart(std::string_view path, std::string_view separators = kPathSeparators);

// The folder that holds `path`, as a path that can be opened: "." when the
// path has no separator, the root when its only separator is the first character.
std::string ParentFolder(std::string_view path, std::string_view separators = kPathSeparators);

// A path given as UTF-8 text, for the standard library's file functions;
// Windows would read a narrow string in its code page instead.
std::filesystem::path PathFromUtf8(std::string_view utf8);

#ifdef _WIN32
// A path as the wide-character Windows functions take it: UTF-8 converted to
// UTF-16. A long absolute path gets the "\\?\" form, which lifts the limit of
// 260 characters.
std::wstring SystemPath(std::string_view utf8);

// UTF-16 text from Windows as UTF-8.
std::string Utf8FromWide(std::wstring_view wide);
#endif

}  // namespace stampel
