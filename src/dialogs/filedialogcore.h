#pragma once
// The plain rules behind the file dialogs: the filter list, the dialog flags,
// the default extension and the two path-splitting operations.

#include <string>
#include <string_view>
#include <vector>

#include "core/paths.h"

namespace stampel {

// Flag bits of the file dialogs, numbered as the Windows common dialogs number them.
namespace ofn {
inline constexpr int ReadOnly = 0x1;
inline constexpr int OverwritePrompt = 0x2;
inline constexpr int HideReadOnly = 0x4;
inline constexpr int EnableHook = 0x20;
inline constexpr int EnableTemplate = 0x40;
inline constexpr int AllowMultiSelect = 0x200;
inline constexpr int FileMustExist = 0x1000;
}  // namespace ofn

// Longest FileName or FileTitle a dialog takes as its proposal: the longest
// path this platform's file functions accept (4096 bytes on Linux, 32767
// characters on Windows with long paths), at least 8192 when several files
// may be chosen at once. A longer proposal is left out, and the dialog shows
// all the same.
inline constexpr int kFileBufferSize = kLongestPath;
inline constexpr int kMultiSelectBufferSize = kFileBufferSize > 8192 ? kFileBufferSize : 8192;
int FileBufferSize(int finalFlags);

// "Settings (*.stj)|*.stj" -> "Settings (*.stj)", NUL, "*.stj", NUL, NUL.
// Every "|" and every ":" separates, so a ":" splits a description or pattern too.
std::string ConvertFilter(std::string_view filter);

struct FilterPair {
    std::string description;
    std::string pattern;

    friend bool operator==(const FilterPair&, const FilterPair&) = default;
};

// The description/pattern pairs of a converted filter, in order. The list ends
// where a description is empty (the list's own terminator) or where no NUL
// closes a pattern, so "", "\0\0" and "|*.x" hold no entries.
std::vector<FilterPair> FilterPairs(std::string_view converted);

// Entry n (from 1) of a converted filter: description, NUL, pattern. Empty when
// there is no entry n.
std::string FilterEntry(std::string_view converted, int n);

// The caller's flags without the hook and template bits (no hook or template
// is ever installed), plus the bits each dialog's options ask for.
int FinalOpenFlags(int flags, bool readOnly, bool hideReadOnly, bool multiSelect, bool fileMustExist);
int FinalSaveFlags(int flags, bool overwritePrompt);

// The file-name patterns that a filter pattern such as "*.stj;*.txt" stands
// for, in the form a file chooser with Qt's wildcard syntax applies so that it
// shows what the Windows dialog shows: "*.*" matches every file, extension or
// not, brackets match themselves, and an empty pattern shows everything.
// (Qt's chooser already matches letters of either case, as Windows does.)
std::vector<std::string> MatchPatterns(std::string_view pattern);

// `path` with "." and `defaultExt` appended when its file name has no extension
// (no "." after the last separator), the way the dialogs complete a typed name.
// A leading "." of `defaultExt` is not doubled; an empty `defaultExt` adds nothing.
std::string WithDefaultExtension(std::string_view path, std::string_view defaultExt,
                                 std::string_view separators = kPathSeparators);

// The folder part of a path: one trailing separator is dropped, then everything
// up to the last separator, that separator included when `returnSlash`.
// Empty when there is no separator. C:\data\in.txt -> C:\data\ (or C:\data),
// C:\data\ -> C:\ (or C:).
std::string RetOnlyPath(std::string_view path, bool returnSlash = true,
                        std::string_view separators = kPathSeparators);

// Everything after the last separator: the whole text when there is none,
// empty when the path ends with one.
std::string RetOnlyFilename(std::string_view path, std::string_view separators = kPathSeparators);

}  // namespace stampel
