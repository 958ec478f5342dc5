#pragma once
// Helpers shared by the settings-file tests: a temporary folder per test, whole
// files read and written as bytes, paths as UTF-8 text (what the core takes on
// every platform), and, on POSIX, running a step in a child process without
// root's rights.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/paths.h"

namespace stampel {

// How GoogleTest prints an Error: "53 File not found".
inline void PrintTo(const Error& e, std::ostream* out)
{
    *out << e.number << " " << e.description;
}

}  // namespace stampel

namespace stampel::settings_test {

namespace fs = std::filesystem;

// A path from UTF-8 text and back. On Windows a narrow path would be taken in
// the ANSI code page; the core takes UTF-8 there, so the tests do too.
inline fs::path pathFromUtf8(const std::string& text)
{
    return PathFromUtf8(text);
}

inline std::string utf8Path(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Whether the tests run as the superuser, who passes every access test.
inline bool runningAsRoot()
{
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("stampel-settings-" + std::to_string(random()));
            if (fs::create_directory(candidate))
                path_ = candidate;
        }
        if (path_.empty())
            throw std::runtime_error("no temporary folder could be made");
    }
    ~TempFolder()
    {
        std::error_code ec;
        // Read-only folders and files made by a test would stop the removal.
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it); ++it) {
            if (!it->is_symlink())
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // A path inside the folder, as UTF-8 text; `name` is UTF-8 too.
    std::string file(const std::string& name) const { return utf8Path(path_ / pathFromUtf8(name)); }
    const fs::path& path() const { return path_; }
    std::string text() const { return utf8Path(path_); }

    // The names of the entries in the folder, sorted, as UTF-8 text.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_))
            names.push_back(utf8Path(e.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

// Whether this program runs under Wine rather than on Windows itself.
inline bool runningUnderWine()
{
#ifdef _WIN32
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

// Makes `link` (a UTF-8 path) a symbolic link to `target`: a path relative to
// the link's folder written with "/", or an absolute UTF-8 path. False when
// this system makes no link here.
inline bool makeSymlink(const std::string& target, const std::string& link)
{
#ifdef _WIN32
    const bool relative = target.find(':') == std::string::npos && target.rfind("\\\\", 0) != 0;
    if (!runningUnderWine()) {
        std::wstring to = pathFromUtf8(target).wstring();
        for (wchar_t& c : to)
            c = c == L'/' ? L'\\' : c;
        return ::CreateSymbolicLinkW(pathFromUtf8(link).c_str(), to.c_str(),
                                     SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
    }
    // Wine shows the links of the Unix file system beneath it as the files
    // they lead to, as Windows does, but makes none itself: the Unix ln does.
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return false;
    const auto toUnix = [unixName](const std::string& path) {
        char* name = unixName(pathFromUtf8(path).c_str());
        const std::string text = name ? name : "";
        ::HeapFree(::GetProcessHeap(), 0, name);
        return text;
    };
    const std::string to = relative ? target : toUnix(target);
    const std::string from = toUnix(link);
    if (to.empty() || from.empty())
        return false;
    std::wstring command =
        L"ln -s \"" + pathFromUtf8(to).wstring() + L"\" \"" + pathFromUtf8(from).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return false;
    ::WaitForSingleObject(process.hProcess, 30000);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    return true;
#else
    std::error_code ec;
    fs::create_symlink(pathFromUtf8(target), pathFromUtf8(link), ec);
    return !ec;
#endif
}

// Whether `path` is a symbolic link. Under Wine nothing shows it: true there
// whenever the path exists.
inline bool isSymlink(const std::string& path)
{
    if (runningUnderWine())
        return fs::exists(pathFromUtf8(path));
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesW(pathFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
    return fs::is_symlink(pathFromUtf8(path));
#endif
}

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(pathFromUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(pathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lines joined with CR LF, each line ended by one.
inline std::string crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines)
        out += line + "\r\n";
    return out;
}

#ifndef _WIN32
// Runs `step` in a child process and gives back the number of the error it
// returned (0 for none, -1 when the child could not be run as asked). When the
// tests run as root, the child first becomes "nobody", since root writes
// read-only files and folders regardless (unless `unprivileged` is false).
// `beforeStep` runs in the child first.
inline int errorNumberInChild(const std::function<std::optional<Error>()>& step, bool unprivileged = true,
                              const std::function<void()>& beforeStep = {})
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (unprivileged && ::geteuid() == 0) {
            const gid_t nogroup = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(65534) != 0)
                ::_exit(255);
        }
        if (beforeStep)
            beforeStep();
        const std::optional<Error> e = step();
        ::_exit(e ? (e->number & 0xFF) : 0);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}
#endif

}  // namespace stampel::settings_test
