/*
 * Decides whether a FILE stream is the journal stream systemd named, and adds the journal's
 * priority prefix to warning and error lines only in that case. printJournalLine builds each line
 * through journalLine, which asks writesToJournal on every call. writesToJournal compares the two
 * numbers in JOURNAL_STREAM with the stream's device and inode as reported by fstat.
 */
#include "app/cli/journalstream.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace stampel {

namespace {

bool parseNumber(std::string_view text, unsigned long long& out)
{
    // More than 20 digits cannot fit an unsigned long long, so such text is refused. An empty
    // part, as in ":5", is refused too.
    if (text.empty() || text.size() > 20)
        return false;
    out = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + static_cast<unsigned long long>(c - '0');
    }
    return true;
}

}  // namespace

bool writesToJournal(std::FILE* stream)
{
    const char* value = std::getenv("JOURNAL_STREAM");
    if (!value || !stream)
        return false;
    const std::string_view text(value);
    const auto colon = text.find(':');
    unsigned long long device = 0;
    unsigned long long inode = 0;
    if (colon == std::string_view::npos || !parseNumber(text.substr(0, colon), device) ||
        !parseNumber(text.substr(colon + 1), inode))
        return false;
    struct stat st {};
    if (::fstat(fileno(stream), &st) != 0)
        return false;
    return static_cast<unsigned long long>(st.st_dev) == device &&
        static_cast<unsigned long long>(st.st_ino) == inode;
}

std::string journalLine(std::FILE* stream, LinePriority priority, const std::string& text)
{
    // Info lines never get a prefix, so the getenv and fstat work is skipped for them.
    if (priority == LinePriority::Info || !writesToJournal(stream))
        return text;
    return (priority == LinePriority::Error ? "<3>" : "<4>") + text;
}

void printJournalLine(std::FILE* stream, LinePriority priority, const std::string& text)
{
    const std::string line = journalLine(stream, priority, text) + "\n";
    std::fputs(line.c_str(), stream);
    // Flushing after every line sends each entry to the stream at once, rather than when the
    // buffer fills.
    std::fflush(stream);
}

}  // namespace stampel
