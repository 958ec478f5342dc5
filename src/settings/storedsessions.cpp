/*
 * Reads a settings file's sessions without any window by running the shared reader against a
 * target that only collects values, and converts between stored sessions and the session model the
 * runner uses. readStoredSessions reads the document, lets loadSettingsDocument fill one
 * SessionSettings per openSession call, then applies the AutoActivate flags and drops a session
 * read only in part. valuesFromStored, modelFromStored and startedFromStored each build on the one
 * before, while storedFromModel goes the other way, turning list texts back into positions.
 * writeLastAttempt changes only the attempt's keys of one section, in a read-modify-write of the
 * whole file.
 */
#include "settings/storedsessions.h"

#include "core/calendar.h"
#include "core/fileio.h"
#include "settings/profile.h"

namespace stampel {

namespace {

// Collects what the reader hands to the windows.
class CollectingTarget final : public SettingsLoadTarget {
public:
    // Holds a reference to the caller's vector, which must outlive the target; openSession appends
    // and every setter writes into the last element, so the reader must call openSession before
    // any setter of a session.
    explicit CollectingTarget(std::vector<SessionSettings>& out) : out_(out) {}

    // Nothing to close here: the vector was cleared by the caller, and a window state has nowhere
    // to go.
    void closeAllSessions() override {}
    void setWindowState(int) override {}
    void openSession() override { out_.emplace_back(); }
    void setInputFile(const std::string& v) override { out_.back().inputFile = v; }
    void setFileExtension(const std::string& v) override { out_.back().fileExtension = v; }
    void setPreamble(const std::string& v) override { out_.back().preamble = v; }
    void setHourIndex(int index) override { out_.back().hour = index; }
    void setMin(const std::string& v) override { out_.back().min = v; }
    void setAmPmIndex(int index) override { out_.back().amPm = index; }
    void setFrequencyIndex(int index) override { out_.back().frequency = index; }
    void setCatchUp(bool on) override { out_.back().catchUp = on; }
    void setLastRename(const LocalDate& d) override { out_.back().lastRename = d; }
    void setDateFormat(int f) override { out_.back().dateFormat = f; }
    void setOnCollision(int c) override { out_.back().onCollision = c; }
    void setTidy(const TidyValues& t) override { out_.back().tidy = t; }
    void setLastRun(const std::optional<LocalDateTime>& when, const std::string& result) override
    {
        out_.back().lastRun = when;
        out_.back().lastResult = result;
    }

private:
    std::vector<SessionSettings>& out_;
};

// Text at a list position, empty for -1 or any position at or beyond N, as a window list shows no
// selection; index 12 in the twelve hours gives empty.
template <std::size_t N>
std::string listText(const std::array<std::string_view, N>& list, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return {};
    return std::string(list[static_cast<std::size_t>(index)]);
}

// The file as a document; a missing file is error 53 here, not an empty file.
std::optional<Error> readExisting(const std::string& path, ProfileDocument& doc)
{
    std::string bytes;
    bool missing = false;
    if (auto e = readWholeFile(path, bytes, missing))
        return e;
    // readWholeFile reports a missing file through the flag rather than as an error, so it is
    // turned into 53 here; the reader itself would read a missing file as one empty session.
    if (missing)
        return makeError(err::FileNotFound);
    doc = ProfileDocument::fromBytes(bytes);
    return std::nullopt;
}

}  // namespace

std::optional<Error> readStoredSessions(const std::string& path, std::vector<SessionSettings>& sessions)
{
    // Cleared first so that on any failure, a missing file included, the vector holds only what
    // this call read.
    sessions.clear();
    ProfileDocument doc;
    if (auto e = readExisting(path, doc))
        return e;

    // Two zeros so that slot k lines up with session k; the reader resizes it to n + 2 when there
    // are sessions and leaves it as it is otherwise, so the loop below stays in range either way.
    std::vector<int> flags{0, 0};
    CollectingTarget target(sessions);
    // The failure is kept rather than returned at once, so the sessions read before it still get
    // their AutoActivate flags and the partial one is dropped below.
    const auto failure = loadSettingsDocument(doc, target, flags);
    // A file of no sessions opens one empty window; here it has none.
    if (doc.getInt("Stampel", "NumSessions", 0) == 0)
        sessions.clear();
    // The reader marks a session only once all its keys were read.
    for (std::size_t k = 1; k <= sessions.size() && k < flags.size(); ++k)
        sessions[k - 1].active = flags[k] == 1;
    if (failure) {
        // The session the reader stopped in was read only in part.
        if (!sessions.empty())
            sessions.pop_back();
        return failure;
    }
    return std::nullopt;
}

namespace {

constexpr std::array<std::string_view, 12> kHours = {"1", "2", "3", "4",  "5",  "6",
                                                     "7", "8", "9", "10", "11", "12"};
constexpr std::array<std::string_view, 2> kAmPm = {"AM", "PM"};

template <std::size_t N>
int listPosition(const std::array<std::string_view, N>& list, std::string_view text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (list[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

// An exact list text is taken first; otherwise blanks are trimmed and the rest must be all digits,
// so " 7" and "07" give position 6 while "13", "0" or "7a" give -1.
int hourListPosition(std::string_view text)
{
    if (const int exact = listPosition(kHours, text); exact >= 0)
        return exact;
    // Stored as "no hour" a typed "07" would come back empty, and so not due.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // At most nine digits, so hour stays below 1,000,000,000 and the sum cannot overflow an int
    // before the range check.
    if (text.empty() || text.size() > 9)
        return -1;
    int hour = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        hour = hour * 10 + (c - '0');
    }
    // Hours 1..12 map to positions 0..11; "12" gives 11.
    return hour >= 1 && hour <= 12 ? hour - 1 : -1;
}

std::string hourListText(int position)
{
    return listText(kHours, position);
}

std::string amPmListText(int position)
{
    return listText(kAmPm, position);
}

// Stored positions become the texts the lists show; dateFormat and onCollision are cast straight
// to their enums, the reader passing only 0..2 and 0..1 for them.
SessionValues valuesFromStored(const SessionSettings& s)
{
    SessionValues v;
    v.inputFile = s.inputFile;
    v.preamble = s.preamble;
    v.extension = s.fileExtension;
    v.hourText = listText(kHours, s.hour);
    v.minuteText = s.min;
    v.amPmText = listText(kAmPm, s.amPm);
    v.frequency = s.frequency;
    v.dateFormat = static_cast<DateFormat>(s.dateFormat);
    v.onCollision = static_cast<OnCollision>(s.onCollision);
    v.catchUp = s.catchUp;
    v.tidy = s.tidy;
    return v;
}

// LastRun is set only when a stored time is present, so a LastResult with no LastRun is not
// carried into the model.
SessionModel modelFromStored(const SessionSettings& s)
{
    SessionModel m(valuesFromStored(s));
    m.lastRename = s.lastRename;
    if (s.lastRun)
        m.lastRun = LastRun{s.lastRun, s.lastResult};
    return m;
}

// Activation is tried only for a session stored active; a refusal leaves it inactive and is handed
// back when the caller passes a pointer.
SessionModel startedFromStored(const SessionSettings& s, std::optional<Refusal>* refusal)
{
    SessionModel m = modelFromStored(s);
    std::optional<Refusal> why;
    if (s.active)
        why = activationRefusal(m, true);
    m.active = s.active && !why;
    if (refusal)
        *refusal = why;
    return m;
}

// The reverse of valuesFromStored, except that a session whose activation is pending is stored as
// active, so the next load starts it; onCollision is 1 for AddCounter and 0 for every other value.
SessionSettings storedFromModel(const SessionModel& m)
{
    const SessionValues& v = m.values();
    SessionSettings s;
    s.inputFile = v.inputFile;
    s.fileExtension = v.extension;
    s.preamble = v.preamble;
    s.hour = hourListPosition(v.hourText);
    s.min = v.minuteText;
    // AM/PM must match a list text exactly; any other text is stored as -1.
    s.amPm = listPosition(kAmPm, v.amPmText);
    s.frequency = v.frequency;
    s.active = m.active || m.activationPending;
    s.catchUp = v.catchUp;
    s.lastRename = m.lastRename;
    s.dateFormat = static_cast<int>(v.dateFormat);
    s.onCollision = v.onCollision == OnCollision::AddCounter ? 1 : 0;
    s.tidy = v.tidy;
    s.lastRun = m.lastRun.when;
    s.lastResult = m.lastRun.result;
    return s;
}

// The existing file is read first (missing gives 53, so nothing is created); LastRename is always
// set, LastRun and LastResult only when there is a run time, so earlier values stay otherwise. The
// result passes through storedSettingsText so that blanks, quotes and line breaks survive the
// reader.
std::optional<Error> writeLastAttempt(const std::string& path, int number, const SessionModel& session)
{
    ProfileDocument doc;
    if (auto e = readExisting(path, doc))
        return e;
    const std::string section = "Session" + std::to_string(number);
    doc.setValue(section, "LastRename", isoDateText(session.lastRename));
    if (session.lastRun.when) {
        doc.setValue(section, "LastRun", isoMinuteText(*session.lastRun.when));
        doc.setValue(section, "LastResult", storedSettingsText(session.lastRun.result));
    }
    return writeProfileFile(path, doc);
}

}  // namespace stampel
