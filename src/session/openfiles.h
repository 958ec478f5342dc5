#pragma once
// Which programs hold a file open for writing: a program that keeps its log
// open goes on writing into the renamed file, and only a program that
// appends can be followed by copying the file and then emptying it.

#include <string>
#include <vector>

namespace stampel {

// A process that holds a file open for writing.
struct OpenWriter {
    int pid = 0;
    std::string name;  // the process's command name ("bash", "python3")
    bool appends = false;  // opened for appending: every write lands at the file's end

    friend bool operator==(const OpenWriter&, const OpenWriter&) = default;
};

// The processes of this user, this one aside, that hold `path` (the file
// itself, whatever name they opened it by) open for writing, by process
// number. Linux: /proc/<pid>/fd and the flags in /proc/<pid>/fdinfo. Where
// the system does not tell (Windows: there the rename's sharing failure
// says it), none. A look at every process's open files is kept for up to
// `reuseMs` milliseconds, so that many sessions planned at one tick share
// one; 0 looks afresh.
std::vector<OpenWriter> findOpenWriters(const std::string& path, int reuseMs = 0);

// "PID 4242 (bash)", and ", PID 4243 (sleep)" for more.
std::string openWritersText(const std::vector<OpenWriter>& writers);

}  // namespace stampel
