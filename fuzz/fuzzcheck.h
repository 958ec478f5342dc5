#pragma once
// Helpers shared by the fuzz targets: a check that stops the run with a
// message, and the rules a settings file is read by, written out plainly so
// that the fast reader can be compared with them.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stampel::fuzz {

[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

// Unlike assert(), stays in every build type.
#define FUZZ_CHECK(cond)                                      \
    do {                                                      \
        if (!(cond))                                          \
            ::stampel::fuzz::fail(#cond, __FILE__, __LINE__); \
    } while (false)

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline std::string_view trimLeft(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

inline std::string_view trimBlanks(std::string_view s)
{
    s = trimLeft(s);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

inline char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

inline bool sameName(std::string_view a, std::string_view b)
{
    return lower(a) == lower(b);
}

// Strictly well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
inline bool isUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            lo = b0 == 0xE0 ? 0xA0 : 0x80;
            hi = b0 == 0xED ? 0x9F : 0xBF;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            lo = b0 == 0xF0 ? 0x90 : 0x80;
            hi = b0 == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (s.size() - i < len)
            return false;
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        if (b1 < lo || b1 > hi)
            return false;
        for (std::size_t k = 2; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += len;
    }
    return true;
}

// Characters of a UTF-8 text: every byte that is not a continuation byte.
inline std::size_t charCount(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// What reading makes of a stored value: cut at its first NUL, blanks at the
// ends dropped, then one pair of enclosing single or double quotes.
inline std::string readRule(std::string_view stored)
{
    std::string_view v = trimBlanks(stored.substr(0, stored.find('\0')));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// Line breaks inside a written name or value turn into blanks; nothing after
// a NUL is written.
inline std::string oneLine(std::string_view s)
{
    std::string out(s.substr(0, s.find('\0')));
    for (char& c : out) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

// The lines of a file as the reader splits them: at CR LF, at LF, and at a CR alone.
inline std::vector<std::string_view> splitLines(std::string_view all)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = start;
        while (end < all.size() && all[end] != '\r' && all[end] != '\n')
            ++end;
        lines.push_back(all.substr(start, end - start));
        if (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// UTF-16 bytes with their byte-order mark (FF FE or FE FF) as UTF-8, the slow
// way: unpaired surrogates and an odd last byte become U+FFFD.
inline std::string utf16ToUtf8(std::string_view bytes)
{
    const bool big = bytes.substr(0, 2) == "\xFE\xFF";
    std::vector<unsigned> units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(big ? (a << 8 | b) : (b << 8 | a));
    }
    std::vector<unsigned> points;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const unsigned u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            points.push_back(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            points.push_back(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
        }
    }
    if (bytes.size() % 2 == 1)
        points.push_back(0xFFFD);
    std::string out;
    for (const unsigned cp : points) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// "[name]" lines: the name, blanks around it dropped.
inline std::optional<std::string_view> sectionLineName(std::string_view line)
{
    const std::string_view t = trimLeft(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimBlanks(t.substr(1, close - 1));
}

// "key=value" lines: the key name, blanks around it dropped; not comments.
inline std::optional<std::string_view> keyLineName(std::string_view line)
{
    if (trimLeft(line).empty() || trimLeft(line).front() == ';')
        return std::nullopt;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = trimBlanks(line.substr(0, eq));
    if (name.empty())
        return std::nullopt;
    return name;
}

// The value of a key read the slow, obvious way from a whole UTF-8 text with
// its lines already split: the first section of that name, the first key of
// that name in it.
inline std::optional<std::string> referenceValue(const std::vector<std::string_view>& lines,
                                                 std::string_view section, std::string_view key)
{
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        const auto name = sectionLineName(lines[i]);
        if (name && sameName(*name, section))
            break;
    }
    if (i == lines.size())
        return std::nullopt;
    for (++i; i < lines.size() && !sectionLineName(lines[i]); ++i) {
        const auto name = keyLineName(lines[i]);
        if (name && sameName(*name, key))
            return readRule(lines[i].substr(lines[i].find('=') + 1));
    }
    return std::nullopt;
}

// The integer a stored text reads as, with its count of significant digits:
// an optional '-', then decimal digits up to the first other character.
struct ReferenceInt {
    bool negative = false;
    std::string digits;  // leading zeros dropped
};

inline ReferenceInt referenceInt(std::string_view v)
{
    ReferenceInt r;
    std::size_t i = 0;
    if (!v.empty() && v.front() == '-') {
        r.negative = true;
        ++i;
    }
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        if (!(r.digits.empty() && v[i] == '0'))
            r.digits += v[i];
    }
    return r;
}

// Whether getInt's answer fits the text: exact up to 15 digits, and beyond
// that at least 10^15 in size with the right sign.
inline bool intMatches(long long got, std::string_view stored)
{
    const ReferenceInt r = referenceInt(stored);
    if (r.digits.size() <= 15) {
        const long long exact = r.digits.empty() ? 0 : std::stoll(r.digits);
        return got == (r.negative ? -exact : exact);
    }
    constexpr long long kBig = 1'000'000'000'000'000LL;
    return r.negative ? got <= -kBig : got >= kBig;
}

}  // namespace stampel::fuzz
