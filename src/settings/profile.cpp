#include "settings/profile.h"

#include <cstdint>
#include <utility>

#include "core/fileio.h"
#include "core/textencoding.h"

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
