// Fuzzes the settings file reader: any bytes read as a settings file.
//
// A fake main window checks the order of the reader's calls: the window state
// once and first, then each session window opened and filled key by key in
// file order; nothing after a failure. Then:
//   - the values handed to the windows are those the file holds, the lists'
//     positions are in range, and the activation marks are exactly the sessions
//     stored with AutoActivate 1;
//   - failures are only the documented ones, at the documented points;
//   - the sessions read, written back into the same file and read again, come
//     back as the very same calls;
//   - sessions made of the fuzz input (after the marker "\xFF\xFE\xFD"),
//     written into the file and read again, come back as written: quotes,
//     blanks and long texts included.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "fuzzcheck.h"
#include "settings/profile.h"
#include "settings/stjformat.h"

namespace {

using namespace stampel::fuzz;
using stampel::Error;
using stampel::ProfileDocument;
using stampel::SessionSettings;

// The reader's calls for one window, in the order they must come.
enum class Step {
    Opened,
    Input,
    Extension,
    Preamble,
    Hour,
    Min,
    AmPm,
    Frequency,
    CatchUp,
    LastRename,
    DateFormat,
    OnCollision,
    Tidy
};

// The Tidy keys of a window, as one call's text.
std::string tidyCall(const stampel::TidyValues& t)
{
    return "tidy " + std::to_string(t.keepCount) + " " + std::to_string(t.keepDays) + " " +
        std::to_string(static_cast<int>(t.keepMode)) + " " + (t.createArchiveDir ? "1 " : "0 ") +
        (t.createNew ? "1 " : "0 ") + std::to_string(static_cast<int>(t.whenOpen)) + " " + t.archiveDir;
}

class CheckingTarget : public stampel::SettingsLoadTarget {
public:
    std::optional<int> state;
    std::vector<SessionSettings> sessions;
    std::vector<Step> steps;  // how far each session window got
    std::vector<std::string> calls;

    void closeAllSessions() override { fail("the document reader closes no window", __FILE__, __LINE__); }
    void setWindowState(int s) override
    {
        FUZZ_CHECK(!state && sessions.empty());
        FUZZ_CHECK(s >= 0 && s <= 2);
        state = s;
        calls.push_back("state " + std::to_string(s));
    }
    void openSession() override
    {
        FUZZ_CHECK(state.has_value());
        // The window before was filled completely, or it was the one empty window.
        FUZZ_CHECK(steps.empty() || steps.back() == Step::Tidy);
        sessions.emplace_back();
        steps.push_back(Step::Opened);
        calls.push_back("open");
    }
    void setInputFile(const std::string& v) override
    {
        next(Step::Opened, Step::Input);
        checkText(v);
        sessions.back().inputFile = v;
        calls.push_back("input " + v);
    }
    void setFileExtension(const std::string& v) override
    {
        next(Step::Input, Step::Extension);
        checkText(v);
        sessions.back().fileExtension = v;
        calls.push_back("ext " + v);
    }
    void setPreamble(const std::string& v) override
    {
        next(Step::Extension, Step::Preamble);
        checkText(v);
        sessions.back().preamble = v;
        calls.push_back("preamble " + v);
    }
    void setHourIndex(int index) override
    {
        next(Step::Preamble, Step::Hour);
        FUZZ_CHECK(index >= -1 && index <= 11);
        sessions.back().hour = index;
        calls.push_back("hour " + std::to_string(index));
    }
    void setMin(const std::string& v) override
    {
        next(Step::Hour, Step::Min);
        checkText(v);
        sessions.back().min = v;
        calls.push_back("min " + v);
    }
    void setAmPmIndex(int index) override
    {
        next(Step::Min, Step::AmPm);
        FUZZ_CHECK(index >= -1 && index <= 1);
        sessions.back().amPm = index;
        calls.push_back("ampm " + std::to_string(index));
    }
    void setFrequencyIndex(int index) override
    {
        next(Step::AmPm, Step::Frequency);
        FUZZ_CHECK(index >= -1 && index <= 9);
        sessions.back().frequency = index;
        calls.push_back("freq " + std::to_string(index));
    }
    void setCatchUp(bool on) override
    {
        next(Step::Frequency, Step::CatchUp);
        sessions.back().catchUp = on;
        calls.push_back(on ? "catchup 1" : "catchup 0");
    }
    void setLastRename(const stampel::LocalDate& d) override
    {
        next(Step::CatchUp, Step::LastRename);
        FUZZ_CHECK(d.isNull() || stampel::isValidDate(d));
        sessions.back().lastRename = d;
        calls.push_back("last " + stampel::isoDateText(d));
    }
    void setDateFormat(int f) override
    {
        next(Step::LastRename, Step::DateFormat);
        FUZZ_CHECK(f >= 0 && f <= 2);
        sessions.back().dateFormat = f;
        calls.push_back("datefmt " + std::to_string(f));
    }
    void setOnCollision(int c) override
    {
        next(Step::DateFormat, Step::OnCollision);
        FUZZ_CHECK(c >= 0 && c <= 1);
        sessions.back().onCollision = c;
        calls.push_back("collision " + std::to_string(c));
    }
    void setTidy(const stampel::TidyValues& t) override
    {
        next(Step::OnCollision, Step::Tidy);
        FUZZ_CHECK(t.keepCount >= 0 && t.keepCount <= stampel::kLargestKeep);
        FUZZ_CHECK(t.keepDays >= 0 && t.keepDays <= stampel::kLargestKeep);
        checkText(t.archiveDir);
        sessions.back().tidy = t;
        calls.push_back(tidyCall(t));
    }

private:
    void next(Step expected, Step then)
    {
        FUZZ_CHECK(!steps.empty() && steps.back() == expected);
        steps.back() = then;
    }
    static void checkText(const std::string& v)
    {
        FUZZ_CHECK(isUtf8(v));
        FUZZ_CHECK(charCount(v) <= 199);
    }
};

std::string sessionSection(std::size_t k)
{
    return "Session" + std::to_string(k);
}

bool in16Bits(long long v)
{
    return v >= -32768 && v <= 32767;
}

// A window's values against the file's keys, as far as the window was filled.
void checkValues(const ProfileDocument& doc, std::size_t k, const SessionSettings& s, Step reached)
{
    const std::string section = sessionSection(k);
    if (reached >= Step::Input)
        FUZZ_CHECK(s.inputFile == doc.getText(section, "InputFile", ""));
    if (reached >= Step::Extension)
        FUZZ_CHECK(s.fileExtension == doc.getText(section, "FileExtension", ""));
    if (reached >= Step::Preamble)
        FUZZ_CHECK(s.preamble == doc.getText(section, "Preamble", ""));
    if (reached >= Step::Hour)
        FUZZ_CHECK(s.hour == doc.getInt(section, "Hour", 0));
    if (reached >= Step::Min)
        FUZZ_CHECK(s.min == doc.getText(section, "Min", "Min"));
    if (reached >= Step::AmPm)
        FUZZ_CHECK(s.amPm == doc.getInt(section, "AmPm", 0));
    if (reached >= Step::Frequency)
        FUZZ_CHECK(s.frequency == doc.getInt(section, "Frequency", 0));
    if (reached >= Step::CatchUp)
        FUZZ_CHECK(s.catchUp == (doc.getInt(section, "CatchUp", 0) == 1));
    if (reached >= Step::LastRename) {
        const auto date = stampel::parseIsoDate(doc.getText(section, "LastRename", ""));
        FUZZ_CHECK(s.lastRename == date.value_or(stampel::LocalDate{}));
    }
    if (reached >= Step::DateFormat)
        FUZZ_CHECK(s.dateFormat == doc.getInt(section, "DateFormat", 0));
    if (reached >= Step::OnCollision)
        FUZZ_CHECK(s.onCollision == doc.getInt(section, "OnCollision", 0));
    if (reached >= Step::Tidy) {
        const stampel::TidyValues& t = s.tidy;
        FUZZ_CHECK(t.keepCount == doc.getInt(section, "KeepCount", 0));
        FUZZ_CHECK(t.keepDays == doc.getInt(section, "KeepDays", 0));
        FUZZ_CHECK(static_cast<int>(t.keepMode) == doc.getInt(section, "KeepMode", 0));
        FUZZ_CHECK(t.archiveDir == doc.getText(section, "ArchiveDir", ""));
        FUZZ_CHECK(t.createArchiveDir == (doc.getInt(section, "CreateArchiveDir", 0) == 1));
        FUZZ_CHECK(t.createNew == (doc.getInt(section, "CreateNew", 0) == 1));
        FUZZ_CHECK(static_cast<int>(t.whenOpen) == doc.getInt(section, "WhenOpen", 0));
    }
}

// The key whose value stopped a window part way, by how far the window got.
bool stoppedForCause(const ProfileDocument& doc, std::size_t k, Step reached, const Error& e)
{
    const std::string section = sessionSection(k);
    const auto badRange = [&](const char* key, long long first, long long last) {
        const long long v = doc.getInt(section, key, 0);
        return (!in16Bits(v) && e.number == stampel::err::Overflow) ||
            (in16Bits(v) && (v < first || v > last) && e.number == stampel::err::InvalidPropertyValue);
    };
    const auto badList = [&](const char* key, long long last) { return badRange(key, -1, last); };
    switch (reached) {
    case Step::Preamble:
        return badList("Hour", 11);
    case Step::Min:
        return badList("AmPm", 1);
    case Step::AmPm:
        return badList("Frequency", 9);
    case Step::Frequency:
        return (!in16Bits(doc.getInt(section, "AutoActivate", 0)) && e.number == stampel::err::Overflow) ||
            (in16Bits(doc.getInt(section, "AutoActivate", 0)) && badRange("CatchUp", 0, 1));
    case Step::LastRename:
        return badRange("DateFormat", 0, 2);
    case Step::DateFormat:
        return badRange("OnCollision", 0, 1);
    case Step::OnCollision: {
        // The first Tidy key out of its range, in the order they are read.
        const std::pair<const char*, long long> keys[] = {{"KeepCount", stampel::kLargestKeep},
                                                          {"KeepDays", stampel::kLargestKeep},
                                                          {"KeepMode", 1},
                                                          {"CreateArchiveDir", 1},
                                                          {"CreateNew", 1},
                                                          {"WhenOpen", 1}};
        for (const auto& [key, last] : keys) {
            const long long v = doc.getInt(section, key, 0);
            if (!in16Bits(v) || v < 0 || v > last)
                return badRange(key, 0, last);
        }
        return false;
    }
    default:
        return false;
    }
}

// "Session<k>" for a k from 1, written plainly, in any letter case.
bool isSessionSection(std::string_view name)
{
    if (name.size() <= 7 || lower(name.substr(0, 7)) != "session" || name[7] == '0' || name.size() > 12)
        return false;
    return name.substr(7).find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether the count is missing or no plain whole number while the file holds
// sessions: the error the reader must give before anything else, or 0.
int countError(const ProfileDocument& doc)
{
    const auto count = doc.value("Stampel", "NumSessions");
    if (count) {
        const std::string_view digits =
            std::string_view(*count).substr(!count->empty() && count->front() == '-');
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)
            return 0;
    }
    for (const auto name : doc.sectionNames()) {
        if (isSessionSection(name))
            return count ? stampel::err::TypeMismatch : stampel::err::SubscriptOutOfRange;
    }
    return 0;
}

// Reads the file and checks every call the reader makes, then writes the
// sessions read back into the file and reads them again.
void checkReading(const ProfileDocument& doc)
{
    const std::vector<int> untouched = {7, 7};
    std::vector<int> flags = untouched;
    CheckingTarget target;
    stampel::SettingsLoadResult result;
    const auto e = stampel::loadSettingsDocument(doc, target, flags, &result);
    FUZZ_CHECK(!result.stopped);

    if (const int number = countError(doc)) {
        FUZZ_CHECK(e && e->number == number);
        FUZZ_CHECK(target.calls.empty() && flags == untouched);
        return;
    }
    const long long n = doc.getInt("Stampel", "NumSessions", 0);
    const long long state = doc.getInt("Stampel", "WindowState", 0);
    const bool stateOk = in16Bits(state) && state >= 0 && state <= 2;
    const bool countOk = in16Bits(n) && n >= -1 && n != 32767;

    // The application section decides before any window opens.
    if (!in16Bits(n) || !in16Bits(state)) {
        FUZZ_CHECK(e && e->number == stampel::err::Overflow);
        FUZZ_CHECK(target.calls.empty());
    } else if (!stateOk) {
        FUZZ_CHECK(e && e->number == stampel::err::InvalidPropertyValue);
        FUZZ_CHECK(target.calls.empty());
    } else {
        FUZZ_CHECK(target.state == state);
    }
    if (!stateOk || !in16Bits(n)) {
        FUZZ_CHECK(flags == untouched);
        return;
    }
    if (!countOk) {
        FUZZ_CHECK(e && e->number == stampel::err::SubscriptOutOfRange);
        FUZZ_CHECK(target.sessions.empty() && flags == untouched);
        return;
    }
    // The sections opened: 1..n, or only those the file holds when more than
    // kMaxEmptySessions of them are missing.
    std::set<std::string> sections;
    for (const auto name : doc.sectionNames())
        sections.insert(lower(name));
    std::vector<std::size_t> numbers;
    for (long long k = 1; k <= n; ++k) {
        if (sections.count(lower(sessionSection(static_cast<std::size_t>(k)))))
            numbers.push_back(static_cast<std::size_t>(k));
    }
    const long long missing = std::max(0LL, n) - static_cast<long long>(numbers.size());
    if (missing <= stampel::kMaxEmptySessions) {
        numbers.clear();
        for (long long k = 1; k <= n; ++k)
            numbers.push_back(static_cast<std::size_t>(k));
        FUZZ_CHECK(result.skippedSessions == 0);
    } else {
        FUZZ_CHECK(result.skippedSessions == missing);
    }
    if (n <= 0 || numbers.empty()) {
        // No sessions: one empty window for 0 (or when all the counted ones
        // are missing), none for -1; the marks stay as they were.
        FUZZ_CHECK(!e);
        FUZZ_CHECK(target.sessions.size() == (n >= 0 ? 1u : 0u));
        FUZZ_CHECK(target.steps.empty() || target.steps.back() == Step::Opened);
        FUZZ_CHECK(flags == untouched);
    } else {
        const std::size_t count = numbers.size();
        FUZZ_CHECK(flags.size() == count + 2);
        FUZZ_CHECK(flags.front() == 0 && flags.back() == 0);
        FUZZ_CHECK(target.sessions.size() <= count);
        for (std::size_t k = 1; k <= target.sessions.size(); ++k) {
            const Step reached = target.steps[k - 1];
            const std::size_t number = numbers[k - 1];
            checkValues(doc, number, target.sessions[k - 1], reached);
            const bool last = k == target.sessions.size();
            const bool done = reached == Step::Tidy;
            // Only the last window opened may have stopped, and only at a bad value.
            if (last && e)
                FUZZ_CHECK(!done && stoppedForCause(doc, number, reached, *e));
            else
                FUZZ_CHECK(done);
            const int mark = done && doc.getInt(sessionSection(number), "AutoActivate", 0) == 1 ? 1 : 0;
            FUZZ_CHECK(flags[k] == mark);
        }
        for (std::size_t k = target.sessions.size() + 1; k <= count; ++k)
            FUZZ_CHECK(flags[k] == 0);
        if (!e)
            FUZZ_CHECK(target.sessions.size() == count);
        else
            FUZZ_CHECK(!target.sessions.empty());
    }
    // Thousands of sessions tell nothing more here than a hundred, and cost a
    // hundred times the runs.
    if (e || n < 0 || n > 100 || result.skippedSessions > 0)
        return;

    // ---- writing the sessions read back into the file, and reading again
    std::vector<SessionSettings> sessions;
    if (n > 0) {
        sessions = target.sessions;
        for (std::size_t k = 1; k <= sessions.size(); ++k)
            sessions[k - 1].active = flags[k] == 1;
    }
    ProfileDocument saved = doc;
    stampel::saveSettingsDocument(saved, static_cast<int>(state), sessions);
    const ProfileDocument reread = ProfileDocument::fromBytes(saved.toBytes());
    std::vector<int> flagsAgain = untouched;
    CheckingTarget again;
    FUZZ_CHECK(!stampel::loadSettingsDocument(reread, again, flagsAgain));
    // A value read from a file may hold a lone CR, which is written as a blank.
    std::vector<std::string> expected = target.calls;
    for (auto& call : expected)
        call = oneLine(call);
    FUZZ_CHECK(again.calls == expected);
    FUZZ_CHECK(flagsAgain == flags);
}

// A text as a window may hold it: any bytes, made valid UTF-8 by dropping the
// bytes that break it (the windows hand over UTF-8 only).
std::string windowText(FuzzedDataProvider& in)
{
    std::string text = in.ConsumeRandomLengthString(in.ConsumeBool() ? 16 : 260);
    if (!isUtf8(text)) {
        std::string ascii;
        for (const char c : text) {
            if (static_cast<unsigned char>(c) < 0x80)
                ascii += c;
        }
        text = ascii;
    }
    return text;
}

// A stored text as it reads back: line breaks as blanks, at most 199 characters.
std::string readBack(const std::string& text)
{
    std::string out = oneLine(text);
    std::size_t chars = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if ((static_cast<unsigned char>(out[i]) & 0xC0) == 0x80)
            continue;
        if (chars++ == 199) {
            out.resize(i);
            break;
        }
    }
    return out;
}

// Writes sessions made of the fuzz input into the file and reads the file
// again: every session comes back as written.
void checkWriting(const ProfileDocument& doc, FuzzedDataProvider& in)
{
    const int state = in.ConsumeIntegralInRange(0, 2);
    std::vector<SessionSettings> sessions(in.ConsumeIntegralInRange<std::size_t>(0, 6));
    for (SessionSettings& s : sessions) {
        s.inputFile = windowText(in);
        s.fileExtension = windowText(in);
        s.preamble = windowText(in);
        s.hour = in.ConsumeIntegralInRange(-1, 11);
        s.min = windowText(in);
        s.amPm = in.ConsumeIntegralInRange(-1, 1);
        s.frequency = in.ConsumeIntegralInRange(-1, 9);
        s.active = in.ConsumeBool();
        s.catchUp = in.ConsumeBool();
        if (in.ConsumeBool())
            s.lastRename = stampel::addDays({2000, 1, 1}, in.ConsumeIntegralInRange(0, 40000));
        s.dateFormat = in.ConsumeIntegralInRange(0, 2);
        s.onCollision = in.ConsumeIntegralInRange(0, 1);
        if (in.ConsumeBool()) {
            s.tidy.keepCount = in.ConsumeIntegralInRange(0, stampel::kLargestKeep);
            s.tidy.keepDays = in.ConsumeIntegralInRange(0, stampel::kLargestKeep);
            s.tidy.keepMode = static_cast<stampel::KeepMode>(in.ConsumeIntegralInRange(0, 1));
            s.tidy.archiveDir = windowText(in);
            s.tidy.createArchiveDir = in.ConsumeBool();
            s.tidy.createNew = in.ConsumeBool();
            s.tidy.whenOpen = static_cast<stampel::WhenOpen>(in.ConsumeIntegralInRange(0, 1));
        }
    }

    ProfileDocument saved = doc;
    stampel::saveSettingsDocument(saved, state, sessions);
    const ProfileDocument reread = ProfileDocument::fromBytes(saved.toBytes());
    const std::vector<int> untouched = {7, 7};
    std::vector<int> flags = untouched;
    CheckingTarget target;
    FUZZ_CHECK(!stampel::loadSettingsDocument(reread, target, flags));

    std::vector<std::string> expected = {"state " + std::to_string(state)};
    if (sessions.empty())
        expected.push_back("open");
    std::vector<int> expectedFlags = sessions.empty() ? untouched : std::vector<int>(sessions.size() + 2, 0);
    for (std::size_t k = 0; k < sessions.size(); ++k) {
        const SessionSettings& s = sessions[k];
        for (std::string call :
             {std::string("open"), "input " + readBack(s.inputFile), "ext " + readBack(s.fileExtension),
              "preamble " + readBack(s.preamble), "hour " + std::to_string(s.hour), "min " + readBack(s.min),
              "ampm " + std::to_string(s.amPm), "freq " + std::to_string(s.frequency),
              std::string(s.catchUp ? "catchup 1" : "catchup 0"),
              "last " + stampel::isoDateText(s.lastRename), "datefmt " + std::to_string(s.dateFormat),
              "collision " + std::to_string(s.onCollision)})
            expected.push_back(std::move(call));
        stampel::TidyValues tidy = s.tidy;
        tidy.archiveDir = readBack(tidy.archiveDir);
        expected.push_back(tidyCall(tidy));
        expectedFlags[k + 1] = s.active ? 1 : 0;
    }
    FUZZ_CHECK(target.calls == expected);
    FUZZ_CHECK(flags == expectedFlags);
}

}  // namespace

// Input: a settings file, optionally followed by the marker "\xFF\xFE\xFD" and
// bytes that make the sessions to write into it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::string_view kMarker = "\xFF\xFE\xFD";
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t marker = all.find(kMarker);
    const ProfileDocument doc = ProfileDocument::fromBytes(all.substr(0, marker));
    checkReading(doc);
    if (marker != std::string_view::npos) {
        FuzzedDataProvider in(data + marker + kMarker.size(), size - marker - kMarker.size());
        checkWriting(doc, in);
    }
    return 0;
}
