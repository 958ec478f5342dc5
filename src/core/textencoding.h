#pragma once
// The text encodings a settings file comes in: UTF-8 (ours), the Windows
// ANSI code page of older files (Windows-1252), and UTF-16 with a byte-order
// mark (Windows editors' "Unicode"). Everything inside the program is UTF-8.

#include <string>
#include <string_view>

namespace stampel {

// Whether the bytes are well-formed UTF-8 throughout.
bool isValidUtf8(std::string_view bytes);

// Bytes as UTF-8: each byte that does not begin a well-formed UTF-8 sequence
// is taken as Windows-1252, so a file of either kind, or one edited with
// both, reads as the same characters.
std::string toUtf8(std::string_view bytes);

// UTF-16 text, its byte-order mark already gone, as UTF-8. Half a surrogate
// pair and an odd last byte read as U+FFFD.
std::string utf8FromUtf16(std::string_view bytes, bool bigEndian);

// Text as UTF-16 with its byte-order mark. Bytes that are not valid UTF-8 are
// taken as Windows-1252, as on reading.
std::string utf16FromUtf8(std::string_view text, bool bigEndian);

}  // namespace stampel
