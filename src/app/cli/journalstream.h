#pragma once
// Lines for the systemd journal. When a service's standard output or error
// is connected to the journal, systemd names that stream in JOURNAL_STREAM
// ("device:inode"); a line written there may begin with the priority in
// angle brackets, which the journal takes off and keeps as the line's
// priority. Lines written anywhere else stay as they are.

#include <cstdio>
#include <string>

namespace stampel {

enum class LinePriority {
    Info,  // no prefix: the journal's default
    Warning,  // "<4>"
    Error,  // "<3>"
};

// Whether `stream` is the one JOURNAL_STREAM names.
bool writesToJournal(std::FILE* stream);

// `text` with the priority's prefix when `stream` goes to the journal.
std::string journalLine(std::FILE* stream, LinePriority priority, const std::string& text);

// Writes the line and a line end to `stream`, and flushes it.
void printJournalLine(std::FILE* stream, LinePriority priority, const std::string& text);

}  // namespace stampel
