#pragma once
// What the benchmark programs share: a scratch folder that goes away at the
// end, and settings files of any number of sessions. Standard library only.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/stjformat.h"

namespace stampel::bench {

namespace fs = std::filesystem;

// A fresh folder under TMPDIR, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "stampel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Sessions as a user sets them up: every key filled, texts of ordinary length,
// every other one active.
inline std::vector<SessionSettings> sampleSessions(int n)
{
    std::vector<SessionSettings> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        SessionSettings s;
        s.inputFile = "/home/user/exports/daily report " + std::to_string(k) + ".txt";
        s.fileExtension = "log";
        s.preamble = "report" + std::to_string(k) + "-";
        s.hour = k % 12;
        s.min = k % 2 ? "05" : "30";
        s.amPm = k % 2;
        s.frequency = k % 8;
        s.active = k % 2 == 0;
        out.push_back(std::move(s));
    }
    return out;
}

// A settings file of n sessions, written the way the program writes one.
inline void writeSettingsFile(const std::string& path, int n)
{
    std::error_code ignored;
    fs::remove(path, ignored);
    if (const auto failure = saveSettingsFile(path, 0, sampleSessions(n)))
        throw std::runtime_error("cannot write " + path + ": " + failure->description);
}

}  // namespace stampel::bench
