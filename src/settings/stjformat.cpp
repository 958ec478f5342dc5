#include "settings/stjformat.h"

#include <algorithm>

#include "core/calendar.h"
#include "settings/profile.h"

namespace stampel {

namespace {

constexpr const char* kAppSection = "Stampel";

// Every integer the program reads is held in a signed 16-bit integer.
constexpr long long kInt16Min = -32768;
constexpr long long kInt16Max = 32767;

std::string sessionSection(int k)
{
    return "Session" + std::to_string(k);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reading drops blanks at the ends of a value and one pair of enclosing quotes.
// A text that would lose something that way is written inside one more pair of
// double quotes, so it reads back as it was ("EXP " stays "EXP ", not "EXP").
// A line break cannot be stored: it is written as a blank, and that is decided
// first, so a text read from a file with a stray CR at its end ("EXP\r")
// comes back as "EXP " rather than losing the blank too. A value is read only up
// to a NUL, so only that much is stored, and decided on.
std::string storedText(std::string text)
{
    text.erase(std::min(text.size(), text.find('\0')));
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    const bool blankAtEnd = !text.empty() && (isBlank(text.front()) || isBlank(text.back()));
    const bool quoted =
        text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
    return blankAtEnd || quoted ? "\"" + text + "\"" : text;
}

// Reads an integer key into the 16-bit range, or fails with Overflow.
std::optional<Error> readInt16(const ProfileDocument& doc, const std::string& section, const char* key,
                               int& out)
{
    const long long v = doc.getInt(section, key, 0);
    if (v < kInt16Min || v > kInt16Max)
        return makeError(err::Overflow);
    out = static_cast<int>(v);
    return std::nullopt;
}

// A key with a value from 0 to `last` and no other, 0 when it is missing.
std::optional<Error> readChoice(const ProfileDocument& doc, const std::string& section, const char* key,
                                int last, int& value)
{
    if (auto e = readInt16(doc, section, key, value))
        return e;
    if (value < 0 || value > last)
        return makeError(err::InvalidPropertyValue);
    return std::nullopt;
}

// A list position as a list control accepts it: -1 (nothing selected) or 0..last.
std::optional<Error> checkListIndex(int index, int last)
{
    if (index < -1 || index > last)
        return makeError(err::InvalidPropertyValue);
    return std::nullopt;
}

// A key holding a list position: read as a 16-bit integer, then -1 (nothing
// selected) or a position from 0 to `last`.
std::optional<Error> readListIndex(const ProfileDocument& doc, const std::string& section, const char* key,
                                   int last, int& index)
{
    if (auto e = readInt16(doc, section, key, index))
        return e;
    return checkListIndex(index, last);
}

// A session section: "Session" and a number from 1, written plainly.
bool isSessionSection(std::string_view name)
{
    constexpr std::string_view prefix = "session";
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 5 || name[prefix.size()] == '0')
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if ((name[i] | 0x20) != prefix[i])
            return false;
    }
    for (const char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A whole number as written by the program: an optional '-' and digits, nothing else.
bool isPlainWholeNumber(std::string_view v)
{
    if (!v.empty() && v.front() == '-')
        v.remove_prefix(1);
    if (v.empty())
        return false;
    for (const char c : v) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A file that holds sessions but whose count cannot number them: reading it as
// the count says (0 for "abc") would open fewer windows than it holds, and the
// next save would write over the rest.
std::optional<Error> checkCountNumbersTheSessions(const ProfileDocument& doc)
{
    const auto count = doc.value(kAppSection, "NumSessions");
    if (count && isPlainWholeNumber(*count))
        return std::nullopt;
    for (const std::string_view name : doc.sectionNames()) {
        if (isSessionSection(name))
            return makeError(count ? err::TypeMismatch : err::SubscriptOutOfRange);
    }
    return std::nullopt;
}

// The section numbers to open for a count of n: all of 1..n, or, when more
// than kMaxEmptySessions of them are missing, only those the file holds.
std::vector<int> sessionsToOpen(const ProfileDocument& doc, int n, int& skipped)
{
    std::vector<int> held;
    for (int k = 1; k <= n; ++k) {
        if (doc.hasSection(sessionSection(k)))
            held.push_back(k);
    }
    skipped = n - static_cast<int>(held.size());
    if (skipped <= kMaxEmptySessions) {
        skipped = 0;
        held.resize(static_cast<std::size_t>(n));
        for (int k = 1; k <= n; ++k)
            held[static_cast<std::size_t>(k - 1)] = k;
    }
    return held;
}

// The keys of a session's files (TidyValues), after OnCollision. A key is
// written only when its value is not the default, or the section holds it
// already: a file that never had them is saved back byte for byte.
void writeTidyKeys(ProfileDocument& doc, const std::string& section, const TidyValues& t)
{
    const TidyValues defaults;
    const auto put = [&](const char* key, const std::string& value, const std::string& def) {
        if (value != def || doc.value(section, key))
            doc.setValue(section, key, value);
    };
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    put("KeepCount", std::to_string(t.keepCount), std::to_string(defaults.keepCount));
    put("KeepDays", std::to_string(t.keepDays), std::to_string(defaults.keepDays));
    put("KeepMode", std::to_string(static_cast<int>(t.keepMode)),
        std::to_string(static_cast<int>(defaults.keepMode)));
    put("ArchiveDir", storedText(t.archiveDir), storedText(defaults.archiveDir));
    put("CreateArchiveDir", flag(t.createArchiveDir), flag(defaults.createArchiveDir));
    put("CreateNew", flag(t.createNew), flag(defaults.createNew));
    put("WhenOpen", std::to_string(static_cast<int>(t.whenOpen)),
        std::to_string(static_cast<int>(defaults.whenOpen)));
}

std::optional<Error> readTidyKeys(const ProfileDocument& doc, const std::string& section, TidyValues& t)
{
    int keepMode = 0, createArchiveDir = 0, createNew = 0, whenOpen = 0;
    if (auto e = readChoice(doc, section, "KeepCount", kLargestKeep, t.keepCount))
        return e;
    if (auto e = readChoice(doc, section, "KeepDays", kLargestKeep, t.keepDays))
        return e;
    if (auto e = readChoice(doc, section, "KeepMode", 1, keepMode))
        return e;
    t.keepMode = static_cast<KeepMode>(keepMode);
    t.archiveDir = doc.getText(section, "ArchiveDir", "");
    if (auto e = readChoice(doc, section, "CreateArchiveDir", 1, createArchiveDir))
        return e;
    t.createArchiveDir = createArchiveDir == 1;
    if (auto e = readChoice(doc, section, "CreateNew", 1, createNew))
        return e;
    t.createNew = createNew == 1;
    if (auto e = readChoice(doc, section, "WhenOpen", 1, whenOpen))
        return e;
    t.whenOpen = static_cast<WhenOpen>(whenOpen);
    return std::nullopt;
}

// LastRun and LastResult: written for a session with a last run, and
// emptied in a section that has them, but never added to a section that has
// neither, so a file that never had them is written as before.
void saveLastRun(ProfileDocument& doc, const std::string& section, const SessionSettings& s)
{
    if (!s.lastRun && !doc.value(section, "LastRun") && !doc.value(section, "LastResult"))
        return;
    doc.setValue(section, "LastRun", s.lastRun ? isoMinuteText(*s.lastRun) : std::string());
    doc.setValue(section, "LastResult", storedText(s.lastRun ? s.lastResult : std::string()));
}

}  // namespace

std::string storedSettingsText(std::string text)
{
    return storedText(std::move(text));
}

void saveSettingsDocument(ProfileDocument& doc, int windowState, const std::vector<SessionSettings>& sessions)
{
    doc.setValue(kAppSection, "NumSessions", std::to_string(sessions.size()));
    doc.setValue(kAppSection, "WindowState", std::to_string(windowState));
    int k = 0;
    for (const SessionSettings& s : sessions) {
        const std::string section = sessionSection(++k);
        doc.setValue(section, "InputFile", storedText(s.inputFile));
        doc.setValue(section, "FileExtension", storedText(s.fileExtension));
        doc.setValue(section, "Preamble", storedText(s.preamble));
        doc.setValue(section, "Hour", std::to_string(s.hour));
        doc.setValue(section, "Min", storedText(s.min));
        doc.setValue(section, "AmPm", std::to_string(s.amPm));
        doc.setValue(section, "Frequency", std::to_string(s.frequency));
        doc.setValue(section, "AutoActivate", s.active ? "1" : "0");
        doc.setValue(section, "CatchUp", s.catchUp ? "1" : "0");
        doc.setValue(section, "LastRename", isoDateText(s.lastRename));
        doc.setValue(section, "DateFormat", std::to_string(s.dateFormat));
        doc.setValue(section, "OnCollision", std::to_string(s.onCollision));
        writeTidyKeys(doc, section, s.tidy);
        saveLastRun(doc, section, s);
    }
}

std::optional<Error> saveSettingsFile(const std::string& path, int windowState,
                                      const std::vector<SessionSettings>& sessions)
{
    ProfileDocument doc;
    if (auto e = readProfileFile(path, doc))
        return e;
    saveSettingsDocument(doc, windowState, sessions);
    return writeProfileFile(path, doc);
}

std::optional<Error> loadSettingsFile(const std::string& path, SettingsLoadTarget& target,
                                      std::vector<int>& autoActivateFlags, SettingsLoadResult* result)
{
    // The windows close before the file is read: the save prompt of a closing
    // window may write this very file, and the sessions read must be those.
    target.closeAllSessions();

    ProfileDocument doc;
    if (auto e = readProfileFile(path, doc))
        return e;
    return loadSettingsDocument(doc, target, autoActivateFlags, result);
}

std::optional<Error> loadSettingsDocument(const ProfileDocument& doc, SettingsLoadTarget& target,
                                          std::vector<int>& autoActivateFlags, SettingsLoadResult* result)
{
    SettingsLoadResult unused;
    SettingsLoadResult& outcome = result ? *result : unused;
    outcome = SettingsLoadResult{};
    if (auto e = checkCountNumbersTheSessions(doc))
        return e;
    int n = 0;
    if (auto e = readInt16(doc, kAppSection, "NumSessions", n))
        return e;
    int state = 0;
    if (auto e = readInt16(doc, kAppSection, "WindowState", state))
        return e;
    if (state < 0 || state > 2)
        return makeError(err::InvalidPropertyValue);
    target.setWindowState(state);

    if (n == 0) {
        target.openSession();
        return std::nullopt;
    }
    // Slots 0..n+1 cannot be made for these.
    if (n < -1 || n == kInt16Max)
        return makeError(err::SubscriptOutOfRange);
    if (n < 0)
        return std::nullopt;
    // A count far beyond the sessions the file holds opens those it holds.
    const std::vector<int> numbers = sessionsToOpen(doc, n, outcome.skippedSessions);
    if (numbers.empty()) {
        target.openSession();
        return std::nullopt;
    }
    n = static_cast<int>(numbers.size());
    autoActivateFlags.assign(static_cast<std::size_t>(n) + 2, 0);

    for (int k = 1; k <= n; ++k) {
        if (target.stopRequested()) {
            outcome.stopped = true;
            return std::nullopt;
        }
        const std::string section = sessionSection(numbers[static_cast<std::size_t>(k - 1)]);
        target.openSession();
        target.setInputFile(doc.getText(section, "InputFile", ""));
        target.setFileExtension(doc.getText(section, "FileExtension", ""));
        target.setPreamble(doc.getText(section, "Preamble", ""));

        int hour = 0;
        if (auto e = readListIndex(doc, section, "Hour", 11, hour))
            return e;
        target.setHourIndex(hour);

        target.setMin(doc.getText(section, "Min", "Min"));

        int amPm = 0;
        if (auto e = readListIndex(doc, section, "AmPm", 1, amPm))
            return e;
        target.setAmPmIndex(amPm);

        int frequency = 0;
        if (auto e = readListIndex(doc, section, "Frequency", 9, frequency))
            return e;
        target.setFrequencyIndex(frequency);

        int autoActivate = 0;
        if (auto e = readInt16(doc, section, "AutoActivate", autoActivate))
            return e;

        int catchUp = 0;
        if (auto e = readChoice(doc, section, "CatchUp", 1, catchUp))
            return e;
        target.setCatchUp(catchUp == 1);
        const auto lastRename = parseIsoDate(doc.getText(section, "LastRename", ""));
        target.setLastRename(lastRename.value_or(LocalDate{}));
        int dateFormat = 0;
        if (auto e = readChoice(doc, section, "DateFormat", 2, dateFormat))
            return e;
        target.setDateFormat(dateFormat);
        int onCollision = 0;
        if (auto e = readChoice(doc, section, "OnCollision", 1, onCollision))
            return e;
        target.setOnCollision(onCollision);
        TidyValues tidy;
        if (auto e = readTidyKeys(doc, section, tidy))
            return e;
        target.setTidy(tidy);
        if (const auto lastRun = parseIsoMinute(doc.getText(section, "LastRun", "")))
            target.setLastRun(lastRun, doc.getText(section, "LastResult", ""));

        // Only a session read whole is activated at start-up.
        if (autoActivate == 1)
            autoActivateFlags[static_cast<std::size_t>(k)] = 1;
    }
    return std::nullopt;
}

std::string defaultSettingsPath(const std::string& programDir, char separator)
{
    if (programDir.empty())
        return "default.stj";
    if (programDir.back() == separator)
        return programDir + "default.stj";
    return programDir + separator + "default.stj";
}

}  // namespace stampel
