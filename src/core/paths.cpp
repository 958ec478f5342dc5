/*
 * Splits UTF-8 paths on the platform's separators and converts them for the system. Paths go to
 * std::filesystem from UTF-8 bytes and, on Windows, between UTF-8 and UTF-16. A drive path near
 * the length limit gets the long-path prefix.
 */
#include "core/paths.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace stampel {

std::string FileNamePart(std::string_view path, std::string_view separators)
{
    const std::size_t k = path.find_last_of(separators);
    return std::string(k == std::string_view::npos ? path : path.substr(k + 1));
}

std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string ParentFolder(std::string_view path, std::string_view separators)
{
    const std::size_t k = path.find_last_of(separators);
    if (k == std::string_view::npos)
        return ".";
    // A separator at index 0 is kept, so "/x" gives "/" rather than an empty string; "a/b" gives
    // "a".
    return std::string(path.substr(0, k == 0 ? 1 : k));
}

#ifdef _WIN32

std::wstring SystemPath(std::string_view utf8)
{
    std::wstring wide;
    if (!utf8.empty()) {
        // The first call asks only for the length in UTF-16 units; the second fills a buffer of
        // exactly that size.
        const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        wide.resize(static_cast<std::size_t>(n));
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    }
    const bool drivePath = wide.size() >= 3 && wide[1] == L':' && (wide[2] == L'\\' || wide[2] == L'/');
    // The prefix is added only from 248 characters on, and only to paths starting with a drive
    // letter; shorter paths and other forms go through as converted.
    if (wide.size() >= MAX_PATH - 12 && drivePath) {
        // "\\?\" paths are taken literally (only backslashes separate, no "."
        // or ".." steps), so the path is made whole first.
        std::wstring full(32768, L'\0');
        const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n > 0 && n < full.size()) {
            full.resize(n);
            return L"\\\\?\\" + full;
        }
    }
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide)
{
    std::string utf8;
    if (!wide.empty()) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                          nullptr, nullptr);
        utf8.resize(static_cast<std::size_t>(n));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr,
                            nullptr);
    }
    return utf8;
}

#endif

}  // namespace stampel
