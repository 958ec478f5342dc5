/*
 * Reads dated file names strictly, taking pieces off the front of a string_view in order:
 * preamble, date, optional counter, dot, extension. Any mismatch or leftover text refuses the
 * name. chooseRemovals sorts the matched files oldest first. It marks those beyond the keep count
 * or older than the keep days, and the daily allowance caps how many are picked. The folder
 * helpers build the input file's folder or its archive folder, and paths inside them.
 */
#include "session/tidy.h"

#include <algorithm>

#include "core/calendar.h"
#include "core/paths.h"

namespace stampel {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Exactly `count` digits at the front of `text`, read as a number; they are
// taken off the text.
std::optional<int> takeDigits(std::string_view& text, std::size_t count)
{
    if (text.size() < count)
        return std::nullopt;
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    // The prefix is removed only after every digit has been checked, so a failed read leaves the
    // text as it was. For example, "26x1" with count 4 fails and keeps all four characters.
    text.remove_prefix(count);
    return v;
}

bool takeChar(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// The date at the front of `text` in `format`, taken off the text.
std::optional<LocalDate> takeDate(std::string_view& text, DateFormat format)
{
    LocalDate d;
    std::optional<int> y, m, day;
    switch (format) {
    case DateFormat::YYMMDD:
        // For YYMMDD, "260301" gives y = 26, which is read as 2026, so these years always fall
        // from 2000 to 2099.
        y = takeDigits(text, 2);
        if (y)
            y = 2000 + *y;
        break;
    case DateFormat::YYYYMMDD:
    case DateFormat::YYYY_MM_DD:
        y = takeDigits(text, 4);
        break;
    }
    // Only YYYY_MM_DD needs a '-' after the year and after the month; the other two formats run
    // the digits together.
    if (!y || (format == DateFormat::YYYY_MM_DD && !takeChar(text, '-')))
        return std::nullopt;
    m = takeDigits(text, 2);
    if (!m || (format == DateFormat::YYYY_MM_DD && !takeChar(text, '-')))
        return std::nullopt;
    day = takeDigits(text, 2);
    if (!day)
        return std::nullopt;
    d = {*y, *m, *day};
    // The digits can form a date that does not exist, such as month 13 or February 30; isValidDate
    // refuses those.
    if (!isValidDate(d))
        return std::nullopt;
    return d;
}

// "-2" to "-999" at the front of `text`, without a leading zero, taken off;
// 1 when there is no counter.
std::optional<int> takeCounter(std::string_view& text)
{
    // Without a leading '-' there is no counter, which counts as 1, and the text is left for the
    // dot check.
    if (!takeChar(text, '-'))
        return 1;
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    // n counts the digits after the dash. "-" alone fails on n == 0, "-1000" fails on its length,
    // and "-07" fails on its leading zero. n > 0 makes front() safe to read.
    if (n == 0 || n > 3 || text.front() == '0')
        return std::nullopt;
    const auto v = takeDigits(text, n);
    // All n characters are digits, so the read succeeds. "-1" is refused because 1 already stands
    // for no counter.
    if (!v || *v < 2)
        return std::nullopt;
    return v;
}

std::string_view withoutTrailingSeparators(std::string_view dir)
{
    while (!dir.empty() && kPathSeparators.find(dir.back()) != std::string_view::npos)
        dir.remove_suffix(1);
    return dir;
}

// The input path up to and with its last separator; empty for a bare name.
std::string_view folderPrefix(std::string_view inputPath)
{
    const std::size_t k = inputPath.find_last_of(kPathSeparators);
    return k == std::string_view::npos ? std::string_view() : inputPath.substr(0, k + 1);
}

}  // namespace

std::optional<DatedName> matchDatedName(std::string_view name, std::string_view preamble,
                                        std::string_view extension, DateFormat format)
{
    // substr clips to the name's length, so a name shorter than the preamble compares unequal and
    // is refused.
    if (name.substr(0, preamble.size()) != preamble)
        return std::nullopt;
    name.remove_prefix(preamble.size());
    const auto date = takeDate(name, format);
    if (!date)
        return std::nullopt;
    const auto counter = takeCounter(name);
    if (!counter || !takeChar(name, '.'))
        return std::nullopt;
    // What remains must be exactly the extension, compared case-sensitively. "RPT260301.txt.bak"
    // leaves "txt.bak" and fails.
    if (name != (extension.empty() ? std::string_view("txt") : extension))
        return std::nullopt;
    return DatedName{*date, *counter};
}

Removals chooseRemovals(std::vector<DatedFile> files, const TidyValues& tidy, const LocalDate& today,
                        int allowance, std::string_view newest)
{
    // Ties on date and counter fall back to the path, so equal names in the two folders sort the
    // same way on every run.
    std::sort(files.begin(), files.end(), [](const DatedFile& a, const DatedFile& b) {
        if (const int c = compareDates(a.dated.date, b.dated.date))
            return c < 0;
        if (a.dated.counter != b.dated.counter)
            return a.dated.counter < b.dated.counter;
        return a.path < b.path;
    });
    // With keepCount 3 and 5 files, beyondCount is 2, so indexes 0 and 1, the two oldest, are too
    // many. A keepCount of 0 or less gives 0.
    const std::size_t beyondCount =
        tidy.keepCount > 0 && files.size() > static_cast<std::size_t>(tidy.keepCount)
        ? files.size() - static_cast<std::size_t>(tidy.keepCount)
        : 0;
    // If today is day 10 and keepDays is 7, oldestKept is day 3. A file of day 2 is too old; one
    // of day 3 stays. When keepDays is 0 the value is ignored.
    const LocalDate oldestKept = addDays(today, -tidy.keepDays);
    Removals out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const bool tooMany = i < beyondCount;
        const bool tooOld = tidy.keepDays > 0 && compareDates(files[i].dated.date, oldestKept) < 0;
        // The file at newest is skipped even when it is too many or too old, but it still took one
        // of the places counted in beyondCount. An empty newest skips nothing.
        if ((!tooMany && !tooOld) || (!newest.empty() && files[i].path == newest))
            continue;
        // Because the files run oldest first, the oldest due files are picked; the rest are only
        // counted. An allowance of 0 or less picks none.
        if (static_cast<int>(out.files.size()) < allowance)
            out.files.push_back(files[i]);
        else
            ++out.waiting;
    }
    return out;
}

std::string datedFolder(std::string_view inputPath, std::string_view archiveDir)
{
    // Trailing separators are dropped first, so "old/" and "old" give the same folder. An
    // archiveDir made only of separators counts as none.
    archiveDir = withoutTrailingSeparators(archiveDir);
    if (archiveDir.empty())
        return ParentFolder(inputPath);
    // "/data/in.txt" with "old" gives "/data/old". A bare "in.txt" gives just "old", which is
    // relative to the working folder.
    return std::string(folderPrefix(inputPath)) + std::string(archiveDir);
}

std::string pathInFolder(std::string_view folder, std::string_view name)
{
    // An empty folder or "." yields the bare name, so "./" never appears in the result.
    if (folder.empty() || folder == ".")
        return std::string(name);
    const std::size_t last = folder.find_last_of(kPathSeparators);
    // A folder that already ends in a separator gets no second one.
    if (last == folder.size() - 1)
        return std::string(folder) + std::string(name);
    // The folder's own last separator is reused, so a path written with backslashes keeps them.
    // With none, the first of kPathSeparators is used.
    const char separator = last == std::string_view::npos ? kPathSeparators.front() : folder[last];
    return std::string(folder) + separator + std::string(name);
}

std::vector<std::string> tidyFolders(std::string_view inputPath, std::string_view archiveDir)
{
    // The input file's folder always comes first. The archive folder is added only when archiveDir
    // holds more than separators, so without one the list has a single entry.
    std::vector<std::string> folders{ParentFolder(inputPath)};
    if (!withoutTrailingSeparators(archiveDir).empty())
        folders.push_back(datedFolder(inputPath, archiveDir));
    return folders;
}

}  // namespace stampel
