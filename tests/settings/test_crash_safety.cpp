// A save cut short by the program dying: the settings file on disk is always
// the whole old content or the whole new one, never a mix, a cut-off file or
// the half-written temporary file.

#include "settings/stjformat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "test_profile_support.h"

namespace stampel {
namespace {

using settings_test::readBytes;
using settings_test::TempFolder;

// Many sessions, so that one save writes well over a hundred kilobytes and
// takes long enough to be interrupted part way. `tag` makes the two sets
// differ in every value and in length.
std::vector<SessionSettings> manySessions(const std::string& tag, std::size_t textLength)
{
    std::vector<SessionSettings> sessions;
    for (int k = 0; k < 400; ++k) {
        SessionSettings s;
        s.inputFile = "/data/" + tag + "/" + std::string(textLength, static_cast<char>('a' + k % 26)) + ".txt";
        s.fileExtension = tag.substr(0, 3);
        s.preamble = tag + std::to_string(k);
        s.hour = k % 12;
        s.min = k % 2 ? "05" : "Min";
        s.amPm = k % 2;
        s.frequency = k % 8;
        s.active = k % 3 == 0;
        sessions.push_back(std::move(s));
    }
    return sessions;
}

// Records what a load opens: one text per window, "" before the first.
class CountingTarget : public SettingsLoadTarget {
public:
    std::vector<std::string> inputs;
    void closeAllSessions() override {}
    void setWindowState(int) override {}
    void openSession() override { inputs.emplace_back(); }
    void setInputFile(const std::string& v) override { inputs.back() = v; }
    void setFileExtension(const std::string&) override {}
    void setPreamble(const std::string&) override {}
    void setHourIndex(int) override {}
    void setMin(const std::string&) override {}
    void setAmPmIndex(int) override {}
    void setFrequencyIndex(int) override {}
};

TEST(CrashSafety, killedSaveLeavesTheWholeOldOrTheWholeNewFile)
{
    TempFolder folder;
    const std::string path = folder.file("sessions.stj");
    const auto setA = manySessions("alpha", 150);
    const auto setB = manySessions("beta", 20);

    // The two complete contents, each saved once into a file of its own.
    ASSERT_EQ(saveSettingsFile(folder.file("a.ref"), 0, setA), std::nullopt);
    ASSERT_EQ(saveSettingsFile(folder.file("b.ref"), 2, setB), std::nullopt);
    const std::string bytesA = readBytes(folder.file("a.ref"));
    const std::string bytesB = readBytes(folder.file("b.ref"));
    std::filesystem::remove(folder.file("a.ref"));
    std::filesystem::remove(folder.file("b.ref"));
    ASSERT_GT(bytesA.size(), 100'000u);
    ASSERT_NE(bytesA, bytesB);

    // Saving one set over the other rewrites every value in place, so the file
    // holds exactly one of the two contents between saves.
    ASSERT_EQ(saveSettingsFile(path, 0, setA), std::nullopt);
    ASSERT_EQ(readBytes(path), bytesA);
    ASSERT_EQ(saveSettingsFile(path, 2, setB), std::nullopt);
    ASSERT_EQ(readBytes(path), bytesB);

    // How long one save takes here: the kills are spread over a few saves' time.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(saveSettingsFile(path, 0, setA), std::nullopt);
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - t0);
    const long spread = std::max<long>(200, static_cast<long>(saveTime.count()) * 3);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, spread);
    SCOPED_TRACE("random seed " + std::to_string(seed));

    // Bounded by count and by time; nothing depends on how many rounds ran.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int rounds = 0;
    int cutMidSave = 0;  // rounds whose kill left a temporary file: the save was under way
    int sawA = 0;
    int sawB = 0;
    for (; rounds < 300 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        // The child first saves the set the file does not hold, so that every
        // save it finishes changes the file.
        const bool fileHoldsA = readBytes(path) == bytesA;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two sets in turn until killed.
            for (int i = 0;; ++i) {
                const bool a = (i % 2 == 0) != fileHoldsA;
                if (saveSettingsFile(path, a ? 0 : 2, a ? setA : setB))
                    ::_exit(1);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped on its own, status " << status;

        const std::string now = readBytes(path);
        ASSERT_TRUE(now == bytesA || now == bytesB)
            << "round " << rounds << ": the file holds " << now.size() << " bytes that are neither content";
        (now == bytesA ? sawA : sawB) += 1;
        ASSERT_FALSE(std::filesystem::is_symlink(path));

        // Whatever else is in the folder is the killed writer's temporary file,
        // under a hidden name of its own that no reader takes for the settings file.
        for (const std::string& name : folder.entries()) {
            if (name == "sessions.stj")
                continue;
            EXPECT_THAT(name, ::testing::MatchesRegex("\\.sessions\\.stj\\.[0-9]+\\.[0-9]+\\.tmp"));
            std::filesystem::remove(folder.file(name));
            ++cutMidSave;
        }
    }

    // The file left after the last kill reads as all 400 sessions of one set.
    CountingTarget target;
    std::vector<int> flags{0, 0};
    ASSERT_EQ(loadSettingsFile(path, target, flags), std::nullopt);
    ASSERT_EQ(target.inputs.size(), 400u);
    const auto& expected = readBytes(path) == bytesA ? setA : setB;
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(target.inputs[k], expected[k].inputFile) << "session " << k + 1;

    RecordProperty("rounds", rounds);
    RecordProperty("killedMidSave", cutMidSave);
    std::cout << rounds << " saves killed (" << cutMidSave << " while writing the temporary file); file was A "
              << sawA << " times, B " << sawB << " times\n";
}

}  // namespace
}  // namespace stampel
