#pragma once
// Which programs hold a file open for writing: a program that keeps its log
// open goes on writing into the renamed file, and only a program that
// appends can be followed by copying the file and then emptying it.

#include <cstdint>
#include <optional>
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

// While one lives, the sessions of one tick share one look at every process's
// open files: the first that asks looks afresh, whatever was kept from before,
// and the others reuse that look (what it found is checked against the file
// again). A thousand sessions due at one minute would otherwise each take
// milliseconds on a busy desktop, and the last renames would run late.
class OneLookPerTick {
public:
    OneLookPerTick();
    ~OneLookPerTick();
    OneLookPerTick(const OneLookPerTick&) = delete;
    OneLookPerTick& operator=(const OneLookPerTick&) = delete;
};

// Where the writers stand in a file: the descriptors by which they hold it
// open, found once, so that their positions can be read again within
// microseconds (after the file was emptied, say). For a program that appends,
// the position after each write is the file's end after it.
class WriterPositions {
public:
    WriterPositions(const std::string& path, const std::vector<OpenWriter>& writers);
    ~WriterPositions();
    WriterPositions(const WriterPositions&) = delete;
    WriterPositions& operator=(const WriterPositions&) = delete;

    // The furthest position of any of them now; none when there is none to
    // read, or one cannot be read. Linux only; none elsewhere.
    std::optional<std::int64_t> furthest() const;

private:
    std::vector<int> infos_;  // their fdinfo files, open
};

// Whether findOpenWriters can tell at all here (Linux: yes).
bool canTellOpenWriters();

// "PID 4242 (bash)", and ", PID 4243 (sleep)" for more.
std::string openWritersText(const std::vector<OpenWriter>& writers);

}  // namespace stampel
