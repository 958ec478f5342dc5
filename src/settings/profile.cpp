#include "settings/profile.h"

#include <cstdint>
#include <utility>

#include "core/fileio.h"

namespace stampel {

namespace {

// A text value comes back with at most this many characters, as from the
// 200-character buffer (terminator included) that the format has always used.
constexpr std::size_t kMaxTextChars = 199;

// Integers stop growing here: far outside any range a caller accepts, and far
// from the limits of long long.
constexpr long long kIntSaturation = 1'000'000'000'000'000LL;

// Up to this many keys a section is searched key by key; beyond, through a hash index.
constexpr std::size_t kFewKeys = 16;

unsigned char byteAt(std::string_view s, std::size_t i)
{
    return static_cast<unsigned char>(s[i]);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimLeft(std::string_view s)
{
    std::size_t b = 0;
    while (b < s.size() && isBlank(s[b]))
        ++b;
    return s.substr(b);
}

std::string_view trimBlanks(std::string_view s)
{
    s = trimLeft(s);
    std::size_t e = s.size();
    while (e > 0 && isBlank(s[e - 1]))
        --e;
    return s.substr(0, e);
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// FNV-1a over the lower-case form of the name.
std::size_t hashIgnoringCase(std::string_view s)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : s) {
        h ^= static_cast<unsigned char>(lowerAscii(c));
        h *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(h ^ (h >> 32));
}

// A line break inside a name or value would start a line of its own in the
// file (a key or a section nobody wrote), so it is written as a blank. A value
// reads back only up to a NUL, so nothing after one is written.
std::string oneLine(std::string_view s)
{
    std::string out(s.substr(0, s.find('\0')));
    for (char& c : out) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

// The name of a section line "[name]", blanks around it dropped; nullopt for
// every other line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    const std::string_view t = trimLeft(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimBlanks(t.substr(1, close - 1));
}

// Where the '=' of a key line is; npos for comments (';'), junk and lines with
// no key name.
std::size_t keyEquals(std::string_view line)
{
    const std::string_view t = trimLeft(line);
    if (t.empty() || t.front() == ';')
        return std::string_view::npos;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || trimBlanks(line.substr(0, eq)).empty())
        return std::string_view::npos;
    return eq;
}

// The length of the well-formed UTF-8 sequence at s[i], 0 when there is none
// (stray continuation bytes, overlong forms, surrogates, beyond U+10FFFF, cut short).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i)
{
    const unsigned char b0 = byteAt(s, i);
    if (b0 < 0x80)
        return 1;
    std::size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (s.size() - i < len)
        return 0;
    const unsigned char b1 = byteAt(s, i + 1);
    if (b1 < lo || b1 > hi)
        return 0;
    for (std::size_t k = 2; k < len; ++k) {
        if ((byteAt(s, i + k) & 0xC0) != 0x80)
            return 0;
    }
    return len;
}

// Windows-1252 byte -> Unicode code point. The five bytes the code page leaves
// undefined map to the control characters of the same number, as Windows does.
char32_t fromWindows1252(unsigned char b)
{
    static constexpr char32_t k80to9F[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (b >= 0x80 && b <= 0x9F)
        return k80to9F[b - 0x80];
    return b;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

// UTF-16 text, its byte-order mark already gone, as UTF-8. Half a surrogate
// pair and an odd last byte read as U+FFFD.
std::string utf8FromUtf16(std::string_view bytes, bool bigEndian)
{
    const auto unitAt = [bytes, bigEndian](std::size_t i) -> char32_t {
        const unsigned first = byteAt(bytes, i);
        const unsigned second = byteAt(bytes, i + 1);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacementCharacter : unit);
    }
    if (i < bytes.size())
        appendUtf8(out, kReplacementCharacter);
    return out;
}

// Files written by older versions of the program are in the Windows ANSI code
// page; ours are UTF-8. Each byte that does not begin a well-formed UTF-8
// sequence is taken as Windows-1252, so a file of either kind, or one edited
// with both, reads as the same characters.
bool isValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (byteAt(bytes, i) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = utf8SequenceLength(bytes, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::string toUtf8(std::string_view bytes)
{
    // Valid sequences are kept; every other byte is a Windows-1252 character.
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t len = byteAt(bytes, i) < 0x80 ? 1 : utf8SequenceLength(bytes, i);
        if (len > 0) {
            out.append(bytes.substr(i, len));
            i += len;
        } else {
            appendUtf8(out, fromWindows1252(byteAt(bytes, i)));
            ++i;
        }
    }
    return out;
}

// The code point of the UTF-8 sequence of `len` bytes at s[i].
char32_t decodeUtf8(std::string_view s, std::size_t i, std::size_t len)
{
    const unsigned char b0 = byteAt(s, i);
    if (len == 1)
        return b0;
    char32_t cp = b0 & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (byteAt(s, i + k) & 0x3F);
    return cp;
}

// Text as UTF-16 with its byte-order mark. Bytes that are not valid UTF-8 (a
// value written from elsewhere) are taken as Windows-1252, as on reading.
std::string utf16FromUtf8(std::string_view text, bool bigEndian)
{
    std::string out;
    out.reserve(2 * text.size() + 2);
    const auto put = [&out, bigEndian](char32_t unit) {
        const char high = static_cast<char>((unit >> 8) & 0xFF);
        const char low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    put(0xFEFF);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t len = utf8SequenceLength(text, i);
        const char32_t cp = len > 0 ? decodeUtf8(text, i, len) : fromWindows1252(byteAt(text, i));
        i += len > 0 ? len : 1;
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

}  // namespace

template <class NameOf>
std::size_t ProfileDocument::NameIndex::find(std::string_view name, const NameOf& nameOf) const
{
    if (slots_.empty())
        return std::string::npos;
    const std::size_t hash = hashIgnoringCase(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.item == static_cast<std::size_t>(-1))
            return std::string::npos;
        if (slot.hash == hash && equalsIgnoringCase(nameOf(slot.item), name))
            return slot.item;
    }
}

template <class NameOf>
void ProfileDocument::NameIndex::add(std::size_t item, const NameOf& nameOf)
{
    if ((count_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.item == static_cast<std::size_t>(-1))
                continue;
            std::size_t i = slot.hash & mask;
            while (slots_[i].item != static_cast<std::size_t>(-1))
                i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }
    const std::size_t hash = hashIgnoringCase(nameOf(item));
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].item != static_cast<std::size_t>(-1))
        i = (i + 1) & mask;
    slots_[i] = Slot{hash, item};
    ++count_;
}

std::size_t ProfileDocument::Section::find(std::string_view key) const
{
    if (!manyKeys.empty()) {
        const std::size_t k = manyKeys.find(key, [this](std::size_t i) { return keyName(i); });
        return k == std::string::npos ? k : keys[k].line;
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (equalsIgnoringCase(keyName(k), key))
            return keys[k].line;
    }
    return std::string::npos;
}

void ProfileDocument::Section::addKey(std::size_t line, std::size_t nameStart, std::size_t nameLength)
{
    if (find(std::string_view(lines[line]).substr(nameStart, nameLength)) != std::string::npos)
        return;
    keys.push_back({line, nameStart, nameLength});
    const auto nameOf = [this](std::size_t i) { return keyName(i); };
    if (!manyKeys.empty()) {
        manyKeys.add(keys.size() - 1, nameOf);
    } else if (keys.size() > kFewKeys) {
        for (std::size_t k = 0; k < keys.size(); ++k)
            manyKeys.add(k, nameOf);
    }
}

std::size_t ProfileDocument::findSection(std::string_view name) const
{
    return sectionIndex_.find(name, [this](std::size_t i) { return sections_[i].name(); });
}

ProfileDocument::Section& ProfileDocument::addSection(std::string header, std::size_t nameStart,
                                                      std::size_t nameLength)
{
    const std::string_view name = std::string_view(header).substr(nameStart, nameLength);
    const bool first = findSection(name) == std::string::npos;
    Section& s = sections_.emplace_back();
    s.header = std::move(header);
    s.nameStart = nameStart;
    s.nameLength = nameLength;
    if (first)
        sectionIndex_.add(sections_.size() - 1, [this](std::size_t i) { return sections_[i].name(); });
    return s;
}

ProfileDocument ProfileDocument::fromBytes(std::string_view bytes)
{
    Encoding encoding = Encoding::Utf8;
    std::string fromUtf16;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        encoding = bytes[0] == '\xFF' ? Encoding::Utf16LE : Encoding::Utf16BE;
        fromUtf16 = utf8FromUtf16(bytes.substr(2), encoding == Encoding::Utf16BE);
        bytes = fromUtf16;
    }
    // Every BOM at the start goes: one left behind would hide the first line from
    // the reader now, and no longer hide it once the file is written and read again.
    while (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // Valid UTF-8 (the usual case) is read where it lies; only a file in the
    // old code page is converted into a copy.
    std::string converted;
    std::string_view all = bytes;
    if (!isValidUtf8(bytes)) {
        converted = toUtf8(bytes);
        all = converted;
    }

    // One pass over the lines, without a list of them: a large file costs its
    // document and nothing more, so the cost per session stays the same.
    std::size_t start = 0;
    // A line ends at CR LF, at LF, or at a CR alone (old Mac editors write only
    // those), as the Windows functions read a file.
    const auto nextLine = [&all, &start]() -> std::optional<std::string_view> {
        if (start >= all.size())
            return std::nullopt;
        std::size_t end = all.find_first_of("\r\n", start);
        std::size_t next = all.size();
        if (end == std::string_view::npos)
            end = all.size();
        else
            next = all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? end + 2 : end + 1;
        const std::string_view line = all.substr(start, end - start);
        start = next;
        return line;
    };

    ProfileDocument doc;
    doc.encoding_ = encoding;
    // A hint only (a section line may also begin with blanks): the list of
    // sections is mostly made once instead of moved as it grows.
    std::size_t sectionLines = all.substr(0, 1) == "[" ? 1 : 0;
    for (std::size_t at = all.find('['); at != std::string_view::npos; at = all.find('[', at + 1)) {
        if (at > 0 && (all[at - 1] == '\n' || all[at - 1] == '\r'))
            ++sectionLines;
    }
    doc.sections_.reserve(sectionLines);

    for (auto line = nextLine(); line; line = nextLine()) {
        if (const auto name = sectionName(*line)) {
            doc.addSection(std::string(*line), static_cast<std::size_t>(name->data() - line->data()),
                           name->size());
            continue;
        }
        if (doc.sections_.empty()) {
            doc.leading_.emplace_back(*line);
            continue;
        }
        Section* s = &doc.sections_.back();
        const std::string_view stored = s->lines.emplace_back(*line);
        const std::size_t eq = keyEquals(stored);
        if (eq == std::string::npos)
            continue;
        const std::string_view key = trimBlanks(stored.substr(0, eq));
        s->addKey(s->lines.size() - 1, static_cast<std::size_t>(key.data() - stored.data()), key.size());
        s->insertAt = s->lines.size();
    }
    return doc;
}

std::string ProfileDocument::toBytes() const
{
    std::size_t size = 0;
    for (const auto& line : leading_)
        size += line.size() + 2;
    for (const auto& s : sections_) {
        size += s.header.size() + 2;
        for (const auto& line : s.lines)
            size += line.size() + 2;
    }

    std::string out;
    out.reserve(size);
    const auto put = [&out](const std::string& line) {
        out += line;
        out += "\r\n";
    };
    for (const auto& line : leading_)
        put(line);
    for (const auto& s : sections_) {
        put(s.header);
        for (const auto& line : s.lines)
            put(line);
    }
    if (encoding_ != Encoding::Utf8)
        return utf16FromUtf8(out, encoding_ == Encoding::Utf16BE);
    return out;
}

bool ProfileDocument::hasSection(std::string_view name) const
{
    return findSection(name) != std::string::npos;
}

std::vector<std::string_view> ProfileDocument::sectionNames() const
{
    std::vector<std::string_view> names;
    names.reserve(sections_.size());
    for (const auto& s : sections_)
        names.push_back(s.name());
    return names;
}

const std::string* ProfileDocument::findKeyLine(std::string_view section, std::string_view key) const
{
    const std::size_t index = findSection(section);
    if (index == std::string::npos)
        return nullptr;
    const Section& s = sections_[index];
    const std::size_t line = s.find(key);
    return line == std::string::npos ? nullptr : &s.lines[line];
}

std::optional<std::string> ProfileDocument::value(std::string_view section, std::string_view key) const
{
    const std::string* line = findKeyLine(section, key);
    if (!line)
        return std::nullopt;
    std::string_view v = std::string_view(*line).substr(line->find('=') + 1);
    v = trimBlanks(v.substr(0, v.find('\0')));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::string ProfileDocument::getText(std::string_view section, std::string_view key,
                                     std::string_view def) const
{
    std::string text = value(section, key).value_or(std::string(def));
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((byteAt(text, i) & 0xC0) == 0x80)
            continue;  // continuation byte: part of the character before
        if (chars == kMaxTextChars) {
            text.resize(i);
            break;
        }
        ++chars;
    }
    return text;
}

long long ProfileDocument::getInt(std::string_view section, std::string_view key, long long def) const
{
    const auto v = value(section, key);
    if (!v)
        return def;
    std::size_t i = 0;
    const bool negative = !v->empty() && v->front() == '-';
    if (negative)
        ++i;
    long long n = 0;
    for (; i < v->size() && (*v)[i] >= '0' && (*v)[i] <= '9'; ++i) {
        if (n < kIntSaturation)
            n = n * 10 + ((*v)[i] - '0');
    }
    return negative ? -n : n;
}

void ProfileDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string sectionText = oneLine(section);
    const std::string keyText = oneLine(key);
    const std::string valueText = oneLine(value);

    const std::size_t index = findSection(sectionText);
    Section& s = index != std::string::npos ? sections_[index]
                                            : addSection("[" + sectionText + "]", 1, sectionText.size());

    const std::size_t existing = s.find(keyText);
    if (existing != std::string::npos) {
        // Only the value changes; the key's own spelling and spacing stay.
        std::string& line = s.lines[existing];
        line.erase(line.find('=') + 1);
        line += valueText;
        return;
    }
    // Only blank and non-key lines lie after insertAt, so no stored line index moves.
    s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(s.insertAt), keyText + "=" + valueText);
    s.addKey(s.insertAt, 0, keyText.size());
    ++s.insertAt;
}

std::optional<Error> readProfileFile(const std::string& path, ProfileDocument& out)
{
    std::string data;
    bool missing = false;
    if (auto e = readWholeFile(path, data, missing, kMaxProfileFileBytes))
        return e;
    out = missing ? ProfileDocument() : ProfileDocument::fromBytes(data);
    return std::nullopt;
}

std::optional<Error> writeProfileFile(const std::string& path, const ProfileDocument& doc)
{
    return writeFileAtomically(path, doc.toBytes());
}

}  // namespace stampel
