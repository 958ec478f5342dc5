#pragma once
// Keeping a session's folder tidy: which files are the session's own dated
// files, and which of them go when the session keeps only its newest files or
// those of its last days. Plain rules over names and dates: the planner feeds
// them a folder listing to show what the next run will do, and the rename
// attempt acts on the same answer. Besides, the choices a session makes about
// its files around the rename: an archive folder, a fresh input file, and a
// file that another program still holds open.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "session/sessionrule.h"

namespace stampel {

// What becomes of a dated file that is no longer kept (the KeepMode key).
enum class KeepMode : int { Trash = 0, Delete = 1 };

// What a rename does when another program holds the input file open for
// writing (the WhenOpen key): rename all the same and warn that the program
// keeps writing into the renamed file, or copy the file to the new name and
// then empty it, for a program that appends.
enum class WhenOpen : int { RenameAndWarn = 0, CopyTruncate = 1 };

// The session's choices about its files, as edited and stored. Every default
// does what a session always did.
struct TidyValues {
    int keepCount = 0;  // KeepCount: keep the newest N dated files; 0 keeps all
    int keepDays = 0;  // KeepDays: keep the dated files of the last N days; 0 keeps all
    KeepMode keepMode = KeepMode::Trash;  // KeepMode
    std::string archiveDir;  // ArchiveDir: a folder inside the input file's; empty: beside it
    bool createArchiveDir = false;  // CreateArchiveDir: make a missing archive folder
    bool createNew = false;  // CreateNew: an empty input file after the rename
    WhenOpen whenOpen = WhenOpen::RenameAndWarn;  // WhenOpen

    // Whether old dated files are removed at all.
    bool keepsFewer() const { return keepCount > 0 || keepDays > 0; }
    friend bool operator==(const TidyValues&, const TidyValues&) = default;
};

// The largest KeepCount and KeepDays (a settings file holds 16-bit numbers).
inline constexpr int kLargestKeep = 32767;
// A session removes at most this many files a day; more wait for the next day.
inline constexpr int kRemovalsPerDay = 100;

// What a dated name says: its date, and its counter (1 for none).
struct DatedName {
    LocalDate date;
    int counter = 1;

    friend bool operator==(const DatedName&, const DatedName&) = default;
};

// Whether `name`, a file name without its folder, is one that the session
// gives its files: exactly the preamble (as text: no character in it is
// special), a date in `format` that exists in the calendar (YYMMDD read as
// 2000 to 2099), optionally "-2" to "-999", a dot and the extension ("txt"
// when empty). Nothing else matches: not a longer preamble, not another
// extension, not a counter with a leading zero.
std::optional<DatedName> matchDatedName(std::string_view name, std::string_view preamble,
                                        std::string_view extension, DateFormat format);

// One of the session's dated files, found in one of its folders.
struct DatedFile {
    std::string path;
    DatedName dated;

    friend bool operator==(const DatedFile&, const DatedFile&) = default;
};

// The files to remove, oldest first, and how many more are due but wait for
// another day.
struct Removals {
    std::vector<DatedFile> files;
    int waiting = 0;
};

// Orders the files oldest first (by date, then counter) and picks those that
// go: with keepCount, all but the newest keepCount; with keepDays, every file
// dated more than keepDays days before `today` (one dated exactly keepDays
// days before is kept). With both set, either may remove a file. At most
// `allowance` are picked, the oldest first; the rest are counted as waiting.
// The file at `newest` (the one the rename makes) counts, but is never
// picked, also when files dated later make it no newest.
Removals chooseRemovals(std::vector<DatedFile> files, const TidyValues& tidy, const LocalDate& today,
                        int allowance, std::string_view newest = {});

// The folder the dated files go into: the input file's folder, or the archive
// folder inside it. `archiveDir` is a checked relative path (see
// CheckArchiveDir); a separator at its end is dropped.
std::string datedFolder(std::string_view inputPath, std::string_view archiveDir);

// A name in a folder: "." is left out, and the separator is the one the
// folder's path uses last ("/" when it has none here, "\\" on Windows).
std::string pathInFolder(std::string_view folder, std::string_view name);

// The folders whose dated files a session counts as its own: the input file's
// folder, and the archive folder when it has one.
std::vector<std::string> tidyFolders(std::string_view inputPath, std::string_view archiveDir);

}  // namespace stampel
