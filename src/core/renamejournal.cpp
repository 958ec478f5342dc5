/*
 * Keeps a log of renames and moves to trash as a tab-separated text file in one folder, one entry
 * a line, newest last. Every operation reads the whole file and changes the list in memory. When
 * the list changed, it writes the whole list back through writeFileAtomically, so no entries are
 * cached between calls. Fields are escaped so no raw tab or line break reaches the file. Lines
 * that fail to parse are skipped on reading and so dropped on the next write. programJournal hands
 * out a journal for the folder set by setJournalFolder.
 */
#include "core/renamejournal.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>
#include <type_traits>

#include "core/calendar.h"
#include "core/fileio.h"
#include "core/paths.h"

namespace stampel {

namespace {

constexpr const char* kFileName = "rename-journal.tsv";
constexpr const char* kHeader = "# Stampel rename journal: one rename a line, the newest last";
// Far more than kJournalEntries lines of the longest paths ever need.
constexpr std::size_t kMaxJournalBytes = 8u * 1024 * 1024;

std::string g_folder;

// Backslash, tab, newline and carriage return each become a two-character escape: a tab becomes a
// backslash and t, and one backslash becomes two. This lets unescaped reverse it exactly, and a
// field never holds a raw tab or line break.
std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A trailing lone backslash, or any escape other than backslash, t, n or r, makes the
        // whole field invalid.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::string twoDigits(int v)
{
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

std::string secondText(const LocalDateTime& t)
{
    return isoMinuteText(t) + ":" + twoDigits(t.second);
}

std::optional<LocalDateTime> parseSecond(const std::string& text)
{
    // Expects the 16-character minute text followed by ":SS"; the tens digit of the seconds is
    // limited to 0 to 5, so 60 is refused.
    if (text.size() != 19 || text[16] != ':' || text[17] < '0' || text[17] > '5' || text[18] < '0' ||
        text[18] > '9')
        return std::nullopt;
    auto t = parseIsoMinute(std::string_view(text).substr(0, 16));
    if (t)
        t->second = (text[17] - '0') * 10 + (text[18] - '0');
    return t;
}

template <typename T>
std::optional<T> number(const std::string& text)
{
    // Accepts only an optional minus and decimal digits, at most 20 characters. A minus is refused
    // for unsigned types and on its own, so "-5" gives -5 as int64 but nothing as uint64.
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative && (std::is_unsigned_v<T> || text.size() == 1))
        return std::nullopt;
    if (negative)
        i = 1;
    std::uint64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    if (negative)
        return static_cast<T>(-static_cast<std::int64_t>(v));
    return static_cast<T>(v);
}

std::vector<std::string> fields(const std::string& line)
{
    // Starts with one field, so an empty line gives one empty field and "a<tab><tab>b" gives
    // three.
    std::vector<std::string> out(1);
    for (const char c : line) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::string newId(const LocalDateTime& when)
{
    // The time and a random number: two programs that add at the same moment
    // (a windowed Stampel and a --headless one) still give different ids.
    static std::mt19937_64 random{std::random_device{}()};
    std::string id = isoDateText(when.date()) + "T" + twoDigits(when.hour) + twoDigits(when.minute) +
        twoDigits(when.second) + "-";
    const std::uint64_t r = random();
    static constexpr char kDigits[] = "0123456789abcdef";
    // Twelve hex digits from the low 48 bits of the random number, after the time to the second.
    for (int shift = 44; shift >= 0; shift -= 4)
        id += kDigits[(r >> shift) & 0xF];
    return id;
}

}  // namespace

std::string journalLine(const JournalEntry& e)
{
    // Ten tab-separated fields: id, kind, time, old path, new path, device, inode, size,
    // modification nanoseconds, and the undo time, which stays empty while the entry is not
    // undone.
    std::string line = escaped(e.id);
    line += e.kind == JournalKind::Trash ? "\ttrash\t" : "\trename\t";
    line += secondText(e.when) + "\t" + escaped(e.oldPath) + "\t" + escaped(e.newPath);
    line += "\t" + std::to_string(e.identity.device) + "\t" + std::to_string(e.identity.inode);
    line += "\t" + std::to_string(e.identity.size) + "\t" + std::to_string(e.identity.modifiedNs);
    line += "\t" + (e.undone ? secondText(*e.undone) : std::string());
    return line;
}

std::optional<JournalEntry> parseJournalLine(const std::string& line)
{
    const std::vector<std::string> f = fields(line);
    if (f.size() != 10)
        return std::nullopt;
    JournalEntry e;
    const auto id = unescaped(f[0]);
    const auto when = parseSecond(f[2]);
    const auto oldPath = unescaped(f[3]);
    const auto newPath = unescaped(f[4]);
    const auto device = number<std::uint64_t>(f[5]);
    const auto inode = number<std::uint64_t>(f[6]);
    const auto size = number<std::int64_t>(f[7]);
    const auto modified = number<std::int64_t>(f[8]);
    // Every field must parse and the id must be non-empty; any failure rejects the whole line
    // rather than keeping a partial entry.
    if (!id || id->empty() || !when || !oldPath || !newPath || !device || !inode || !size || !modified)
        return std::nullopt;
    if (f[1] == "rename")
        e.kind = JournalKind::Rename;
    else if (f[1] == "trash")
        e.kind = JournalKind::Trash;
    else
        return std::nullopt;
    if (!f[9].empty()) {
        e.undone = parseSecond(f[9]);
        if (!e.undone)
            return std::nullopt;
    }
    e.id = *id;
    e.when = *when;
    e.oldPath = *oldPath;
    e.newPath = *newPath;
    e.identity = FileFacts{*device, *inode, *size, *modified};
    return e;
}

// At least one entry is always kept. A folder without a trailing separator gets "/" before the
// file name, and an empty folder leaves the bare file name, relative to the working directory.
RenameJournal::RenameJournal(const std::string& folder, std::size_t maxEntries)
    : folder_(folder), maxEntries_(std::max<std::size_t>(maxEntries, 1))
{
    path_ = folder;
    if (!path_.empty() && path_.back() != '/'
#ifdef _WIN32
        && path_.back() != '\\'
#endif
    )
        path_ += '/';
    path_ += kFileName;
}

std::optional<Error> RenameJournal::read(std::vector<JournalEntry>& entries) const
{
    entries.clear();
    std::string bytes;
    bool missing = false;
    // A missing file is not an error: bytes stays empty and the list comes back empty. A file over
    // 8 MiB fails instead of being loaded.
    if (auto e = readWholeFile(path_, bytes, missing, kMaxJournalBytes))
        return e;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        start = end + 1;
        // Blank lines, the header and any other line starting with '#' are skipped, as are lines
        // parseJournalLine rejects.
        if (line.empty() || line[0] == '#')
            continue;
        if (auto e = parseJournalLine(line))
            entries.push_back(std::move(*e));
    }
    return std::nullopt;
}

std::optional<Error> RenameJournal::write(const std::vector<JournalEntry>& entries) const
{
    std::string bytes = std::string(kHeader) + "\n";
    for (const JournalEntry& e : entries)
        bytes += journalLine(e) + "\n";
    return writeFileAtomically(path_, bytes);
}

std::optional<Error> RenameJournal::add(JournalEntry& entry)
{
    std::error_code ec;
    // A failure to create the folder is not returned here; the write at the end reports it.
    std::filesystem::create_directories(PathFromUtf8(folder_), ec);
    std::vector<JournalEntry> entries;
    if (auto e = read(entries))
        return e;
    // Draws ids until none of the entries read holds the same one. The id is written back into the
    // caller's entry, so the caller learns the id to undo by.
    for (;;) {
        entry.id = newId(entry.when);
        bool taken = false;
        for (const JournalEntry& other : entries)
            taken = taken || other.id == entry.id;
        if (!taken)
            break;
    }
    entries.push_back(entry);
    // Drops the oldest entries from the front: with a limit of 100 and 101 entries, the first one
    // goes.
    if (entries.size() > maxEntries_)
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(maxEntries_));
    return write(entries);
}

std::optional<Error> RenameJournal::markUndone(const std::string& id, const LocalDateTime& when)
{
    std::vector<JournalEntry> entries;
    if (auto e = read(entries))
        return e;
    for (JournalEntry& e : entries) {
        if (e.id == id) {
            e.undone = when;
            return write(entries);
        }
    }
    // An id not in the journal, including one trimmed away by add, gives FileNotFound.
    return makeError(err::FileNotFound);
}

std::optional<JournalEntry> RenameJournal::find(const std::string& id) const
{
    std::vector<JournalEntry> entries;
    // A read failure and an absent id both give nothing.
    if (read(entries))
        return std::nullopt;
    for (JournalEntry& e : entries) {
        if (e.id == id)
            return std::move(e);
    }
    return std::nullopt;
}

std::optional<JournalEntry> RenameJournal::lastRenameOf(const std::string& oldPath) const
{
    std::vector<JournalEntry> entries;
    if (read(entries))
        return std::nullopt;
    // Walks from the end, so the newest rename of that path wins; trash entries are passed over.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->kind == JournalKind::Rename && it->oldPath == oldPath)
            return std::move(*it);
    }
    return std::nullopt;
}

void setJournalFolder(const std::string& folder)
{
    g_folder = folder;
}

std::optional<RenameJournal> programJournal()
{
    if (g_folder.empty())
        return std::nullopt;
    return RenameJournal(g_folder);
}

}  // namespace stampel
