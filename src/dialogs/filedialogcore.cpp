/*
 * Turns the dialog options into the data the file dialogs use, and keeps no state between calls. A
 * "|"-separated filter is made NUL-separated by ConvertFilter; FilterPairs walks that text back
 * into description/pattern pairs, and FilterEntry picks one of them. The flag functions drop the
 * hook and template bits before adding the option bits, and FileBufferSize must be given their
 * result. The remaining functions rewrite a filter pattern for a wildcard chooser, complete a
 * typed name and split a path.
 */
#include "dialogs/filedialogcore.h"

#include <cstddef>

namespace stampel {

int FileBufferSize(int finalFlags)
{
    // Decided on the final flags, so it must be called after FinalOpenFlags has added
    // AllowMultiSelect.
    return (finalFlags & ofn::AllowMultiSelect) != 0 ? kMultiSelectBufferSize : kFileBufferSize;
}

std::string ConvertFilter(std::string_view filter)
{
    std::string out(filter);
    for (char& c : out) {
        if (c == '|' || c == ':')
            c = '\0';
    }
    // The first added NUL closes the last pattern and the second makes the empty description
    // FilterPairs stops at: "A|*.a" becomes "A", NUL, "*.a", NUL, NUL.
    out.append(2, '\0');
    return out;
}

std::vector<FilterPair> FilterPairs(std::string_view converted)
{
    std::vector<FilterPair> pairs;
    std::size_t start = 0;
    for (;;) {
        const std::size_t endDescription = converted.find('\0', start);
        // An empty description is the list's terminator, as the dialog reads it.
        if (endDescription == std::string_view::npos || endDescription == start)
            break;
        // Traced on "A\0*.a\0\0": the description ends at 1 and the pattern at 5, giving ("A",
        // "*.a"); the next search from 6 finds a NUL at 6 itself and stops.
        const std::size_t endPattern = converted.find('\0', endDescription + 1);
        if (endPattern == std::string_view::npos)
            break;
        pairs.push_back({std::string(converted.substr(start, endDescription - start)),
                         std::string(converted.substr(endDescription + 1, endPattern - endDescription - 1))});
        start = endPattern + 1;
    }
    return pairs;
}

std::string FilterEntry(std::string_view converted, int n)
{
    if (n < 1)
        return {};
    const auto pairs = FilterPairs(converted);
    // Checked only after n < 1 is ruled out, so both casts see a positive value.
    if (static_cast<std::size_t>(n) > pairs.size())
        return {};
    const FilterPair& p = pairs[static_cast<std::size_t>(n) - 1];
    std::string entry = p.description;
    // The NUL stays inside the std::string, so the entry's size counts it.
    entry += '\0';
    entry += p.pattern;
    return entry;
}

namespace {
int withoutHookBits(int flags)
{
    return flags & ~(ofn::EnableHook | ofn::EnableTemplate);
}
}  // namespace

int FinalOpenFlags(int flags, bool readOnly, bool hideReadOnly, bool multiSelect, bool fileMustExist)
{
    int f = withoutHookBits(flags);
    if (readOnly)
        f |= ofn::ReadOnly;
    if (hideReadOnly)
        f |= ofn::HideReadOnly;
    if (multiSelect)
        f |= ofn::AllowMultiSelect;
    if (fileMustExist)
        f |= ofn::FileMustExist;
    return f;
}

int FinalSaveFlags(int flags, bool overwritePrompt)
{
    // A save dialog always hides the read-only box, whatever the caller's flags hold.
    int f = withoutHookBits(flags) | ofn::HideReadOnly;
    if (overwritePrompt)
        f |= ofn::OverwritePrompt;
    return f;
}

namespace {
std::string chooserPattern(std::string_view piece)
{
    if (piece == "*.*")
        return "*";
    std::string out;
    for (char c : piece) {
        // A bracket is an ordinary character in a Windows pattern, but opens a
        // set of characters in the chooser's.
        if (c == '[' || c == ']') {
            // "a[1].txt" becomes "a[[]1[]].txt", each bracket wrapped as a one-character set.
            out += '[';
            out += c;
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

std::vector<std::string> MatchPatterns(std::string_view pattern)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        // Semicolons, spaces and tabs all separate: "*.stj; *.txt" gives "*.stj" and "*.txt", and
        // the empty piece between "; " and the space is skipped by the check below.
        const std::size_t end = pattern.find_first_of("; \t", i);
        const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
        if (stop > i)
            out.push_back(chooserPattern(pattern.substr(i, stop - i)));
        i = stop + 1;
    }
    // A pattern made only of separators lands here too and shows every file.
    if (out.empty())
        out.emplace_back("*");
    return out;
}

std::string WithDefaultExtension(std::string_view path, std::string_view defaultExt,
                                 std::string_view separators)
{
    // Only one dot is removed, so "..x" still adds ".x" after the name's dot.
    if (!defaultExt.empty() && defaultExt.front() == '.')
        defaultExt.remove_prefix(1);
    const std::string name = RetOnlyFilename(path, separators);
    std::string out(path);
    // Any dot counts, a leading one too, so ".profile" gets nothing; a path ending in a separator
    // has an empty name and is returned unchanged.
    if (defaultExt.empty() || name.empty() || name.find('.') != std::string::npos)
        return out;
    out += '.';
    out += defaultExt;
    return out;
}

std::string RetOnlyPath(std::string_view path, bool returnSlash, std::string_view separators)
{
    // Only one trailing separator goes: "a\\" becomes "a\", whose last separator at 1 gives "a\"
    // or "a". A lone "\" leaves nothing and gives empty.
    if (!path.empty() && separators.find(path.back()) != std::string_view::npos)
        path.remove_suffix(1);
    const std::size_t k = path.find_last_of(separators);
    if (k == std::string_view::npos)
        return {};
    return std::string(path.substr(0, returnSlash ? k + 1 : k));
}

std::string RetOnlyFilename(std::string_view path, std::string_view separators)
{
    return FileNamePart(path, separators);
}

}  // namespace stampel
