// Fuzzes the INI document: parsing any bytes, reading values back, writing
// values and turning the document into bytes again.
//
// Input: the file's bytes, optionally followed by the marker "\xFF\xFE\xFD" and
// bytes that choose a list of writes (section, key, value) to make.
//
// What must hold:
//   - the bytes written are UTF-8 with CR LF after every line and no BOM, or
//     UTF-16 with its byte-order mark when the file was, and reading them back
//     and writing again gives the very same bytes;
//   - every value read, through the name index, is what reading the text line
//     by line finds; getText and getInt agree with the value;
//   - after a write, the key reads back as the value by the reading rules, the
//     file grew by at most two lines (the key and its section), and every other
//     key of the file still reads as before, also after writing and reparsing.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzzcheck.h"
#include "settings/profile.h"

namespace {

using namespace stampel::fuzz;
using stampel::ProfileDocument;

constexpr std::string_view kOpsMarker = "\xFF\xFE\xFD";
constexpr std::size_t kMaxNames = 48;

// Names the file form keeps apart: a write under such a name reads back under
// the same name after the file is reparsed. The program writes only names like these.
bool isPlainName(std::string_view s)
{
    if (s.empty() || isBlank(s.front()) || isBlank(s.back()) || s.front() == ';' || s.front() == '[')
        return false;
    for (const char c : s) {
        if (c == '=' || c == ']' || c == '\r' || c == '\n' || c == '\0')
            return false;
    }
    return true;
}

using Pair = std::pair<std::string, std::string>;  // section, key

Pair lowerPair(const Pair& p)
{
    return {lower(p.first), lower(p.second)};
}

std::size_t lineCount(const std::string& bytes)
{
    std::size_t n = 0;
    for (const char c : bytes)
        n += c == '\n';
    return n;
}

// Every section and key name of the text, each key paired with its section.
std::vector<Pair> namesOf(const std::vector<std::string_view>& lines)
{
    std::vector<Pair> pairs;
    std::string section;
    for (const auto line : lines) {
        if (pairs.size() >= kMaxNames)
            break;
        if (const auto s = sectionLineName(line)) {
            section = std::string(*s);
            pairs.emplace_back(section, "NoSuchKey");
        } else if (const auto k = keyLineName(line)) {
            pairs.emplace_back(section, std::string(*k));
        }
    }
    pairs.emplace_back("Stampel", "NumSessions");
    pairs.emplace_back("Session1", "InputFile");
    pairs.emplace_back("NoSuchSection", "Key");
    return pairs;
}

// The reading side of one key, checked against the plain rules.
void checkRead(const ProfileDocument& doc, const std::vector<std::string_view>& lines, const Pair& p)
{
    const auto v = doc.value(p.first, p.second);
    FUZZ_CHECK(v == referenceValue(lines, p.first, p.second));
    // Names match without regard to ASCII case.
    FUZZ_CHECK(doc.value(lower(p.first), p.second) == v);

    for (const std::string_view def : {std::string_view(""), std::string_view("Min")}) {
        const std::string text = doc.getText(p.first, p.second, def);
        const std::string full = v.value_or(std::string(def));
        FUZZ_CHECK(full.compare(0, text.size(), text) == 0);
        if (charCount(full) <= 199) {
            FUZZ_CHECK(text == full);
        } else {
            FUZZ_CHECK(charCount(text) == 199);
            // A character is never cut in two.
            FUZZ_CHECK((static_cast<unsigned char>(full[text.size()]) & 0xC0) != 0x80);
        }
    }

    const long long n = doc.getInt(p.first, p.second, -12345);
    if (!v)
        FUZZ_CHECK(n == -12345);
    else
        FUZZ_CHECK(intMatches(n, *v));
}

// The text of a document as written: UTF-8, from UTF-16 where it is written so.
std::string textOf(const ProfileDocument& doc)
{
    const std::string bytes = doc.toBytes();
    return doc.encoding() == ProfileDocument::Encoding::Utf8 ? bytes : utf16ToUtf8(bytes);
}

// Bytes as toBytes() must make them; gives their text.
std::string checkWrittenForm(const ProfileDocument& doc)
{
    const std::string bytes = doc.toBytes();
    if (doc.encoding() != ProfileDocument::Encoding::Utf8) {
        const bool big = doc.encoding() == ProfileDocument::Encoding::Utf16BE;
        FUZZ_CHECK(bytes.compare(0, 2, big ? "\xFE\xFF" : "\xFF\xFE") == 0);
        FUZZ_CHECK(bytes.size() % 2 == 0);
    }
    const std::string text = textOf(doc);
    FUZZ_CHECK(isUtf8(text));
    FUZZ_CHECK(text.empty() || (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0));
    FUZZ_CHECK(text.compare(0, 3, "\xEF\xBB\xBF") != 0);
    return text;
}

std::string pickName(FuzzedDataProvider& in, const std::vector<Pair>& names, bool section)
{
    if (in.ConsumeBool() && !names.empty()) {
        const Pair& p = names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
        std::string name = section ? p.first : p.second;
        // The same name in other letter cases.
        if (in.ConsumeBool()) {
            for (char& c : name) {
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            }
        }
        return name;
    }
    return in.ConsumeRandomLengthString(24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t marker = all.find(kOpsMarker);
    const std::string_view file = all.substr(0, marker);

    // ---- parsing and writing back
    ProfileDocument doc = ProfileDocument::fromBytes(file);
    const std::string bytes = doc.toBytes();
    const std::string text = checkWrittenForm(doc);
    const ProfileDocument reread = ProfileDocument::fromBytes(bytes);
    FUZZ_CHECK(reread.toBytes() == bytes);
    FUZZ_CHECK(reread.encoding() == doc.encoding());

    const auto lines = splitLines(text);
    std::vector<Pair> names = namesOf(lines);
    std::map<Pair, std::optional<std::string>> before;  // lower-case names -> value as read
    for (const Pair& p : names) {
        checkRead(doc, lines, p);
        FUZZ_CHECK(reread.value(p.first, p.second) == doc.value(p.first, p.second));
        before.emplace(lowerPair(p), doc.value(p.first, p.second));
    }
    if (marker == std::string_view::npos)
        return 0;

    // ---- writes
    FuzzedDataProvider in(data + marker + kOpsMarker.size(), size - marker - kOpsMarker.size());
    std::map<Pair, std::string> written;  // lower-case names -> value it must read as
    bool allPlain = true;  // every name written is one the file form keeps apart
    bool allUtf8 = isUtf8(text);
    std::size_t linesNow = lineCount(text);
    for (int op = 0; op < 64 && in.remaining_bytes() > 0; ++op) {
        const std::string section = pickName(in, names, true);
        const std::string key = pickName(in, names, false);
        const std::string value = in.ConsumeBool()
            ? in.ConsumeRandomLengthString(300)
            : std::string(in.ConsumeIntegralInRange<std::size_t>(0, 400), 'v');
        doc.setValue(section, key, value);

        // One write adds no more than its key line and its section line.
        const std::size_t linesAfter = lineCount(textOf(doc));
        FUZZ_CHECK(linesAfter >= linesNow && linesAfter <= linesNow + 2);
        linesNow = linesAfter;

        const bool plain = isPlainName(section) && isPlainName(key);
        allPlain = allPlain && plain;
        allUtf8 = allUtf8 && isUtf8(section) && isUtf8(key) && isUtf8(value);
        if (!plain)
            continue;
        const std::string expected = readRule(oneLine(value));
        FUZZ_CHECK(doc.value(section, key) == expected);
        written[lowerPair({section, key})] = expected;
        if (names.size() < kMaxNames * 2)
            names.emplace_back(section, key);
    }

    // ---- the document after the writes, in memory and reparsed
    const std::string after = doc.toBytes();
    if (!allPlain || !allUtf8)
        return 0;
    const std::string afterText = checkWrittenForm(doc);
    const auto afterLines = splitLines(afterText);
    const ProfileDocument reparsed = ProfileDocument::fromBytes(after);
    FUZZ_CHECK(reparsed.toBytes() == after);
    for (const Pair& p : names) {
        checkRead(doc, afterLines, p);
        const auto v = doc.value(p.first, p.second);
        FUZZ_CHECK(reparsed.value(p.first, p.second) == v);
        const auto w = written.find(lowerPair(p));
        if (w != written.end()) {
            FUZZ_CHECK(v == w->second);
        } else {
            const auto b = before.find(lowerPair(p));
            if (b != before.end())
                FUZZ_CHECK(v == b->second);
        }
    }
    return 0;
}
