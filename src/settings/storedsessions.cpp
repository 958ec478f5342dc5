#include "settings/storedsessions.h"

#include "core/calendar.h"
#include "core/fileio.h"
#include "settings/profile.h"

namespace stampel {

namespace {

// Collects what the reader hands to the windows.
class CollectingTarget final : public SettingsLoadTarget {
public:
    explicit CollectingTarget(std::vector<SessionSettings>& out) : out_(out) {}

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

private:
    std::vector<SessionSettings>& out_;
};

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
    if (missing)
        return makeError(err::FileNotFound);
    doc = ProfileDocument::fromBytes(bytes);
    return std::nullopt;
}

}  // namespace

std::optional<Error> readStoredSessions(const std::string& path, std::vector<SessionSettings>& sessions)
{
    sessions.clear();
    ProfileDocument doc;
    if (auto e = readExisting(path, doc))
        return e;

    std::vector<int> flags{0, 0};
    CollectingTarget target(sessions);
    const auto failure = loadSettingsDocument(doc, target, flags);
    // A file of no sessions opens one empty window; here it has none.
    if (doc.getInt("Stampel", "NumSessions", 0) == 0)
        sessions.clear();
    if (failure) {
        // The session the reader stopped in was read only in part.
        if (!sessions.empty())
            sessions.pop_back();
        return failure;
    }
    for (std::size_t k = 1; k <= sessions.size(); ++k)
        sessions[k - 1].active = flags[k] == 1;
    return std::nullopt;
}

SessionRule ruleFromStored(const SessionSettings& s)
{
    static constexpr std::array<std::string_view, 12> kHours = {"1", "2", "3", "4",  "5",  "6",
                                                                "7", "8", "9", "10", "11", "12"};
    static constexpr std::array<std::string_view, 2> kAmPm = {"AM", "PM"};
    SessionRule r;
    r.inputPath = s.inputFile;
    r.preamble = s.preamble;
    r.extension = s.fileExtension;
    r.hourText = listText(kHours, s.hour);
    r.minuteText = s.min;
    r.amPmText = listText(kAmPm, s.amPm);
    r.frequencyText = listText(kFrequencyTexts, s.frequency);
    r.dateFormat = static_cast<DateFormat>(s.dateFormat);
    r.onCollision = static_cast<OnCollision>(s.onCollision);
    r.catchUp = s.catchUp;
    return r;
}

std::optional<Error> writeLastRename(const std::string& path, int number, const LocalDate& date)
{
    ProfileDocument doc;
    if (auto e = readExisting(path, doc))
        return e;
    doc.setValue("Session" + std::to_string(number), "LastRename", isoDateText(date));
    return writeProfileFile(path, doc);
}

}  // namespace stampel
