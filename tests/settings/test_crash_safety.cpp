// A save cut short by the program dying: the settings file on disk is always
// the whole old content or the whole new one, never a mix, a cut-off file or
// the half-written temporary file.

#include "settings/stjformat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef _WIN32
// <windows.h> before the headers that build on it.
#include <windows.h>

#include <shellapi.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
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
        s.inputFile =
            "/data/" + tag + "/" + std::string(textLength, static_cast<char>('a' + k % 26)) + ".txt";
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

// Records the input file of each window a load opens.
class InputFileTarget : public SettingsLoadTarget {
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

// What a saving process does until it is killed: saves the two sets in turn,
// starting with A or B. Ends with 1 only when a save fails.
[[noreturn]] void saveUntilKilled(const std::string& path, bool startWithA)
{
    const std::vector<SessionSettings> setA = manySessions("alpha", 150);
    const std::vector<SessionSettings> setB = manySessions("beta", 20);
    for (int i = 0;; ++i) {
        const bool a = (i % 2 == 0) == startWithA;
        if (saveSettingsFile(path, a ? 0 : 2, a ? setA : setB))
            std::_Exit(1);
    }
}

#ifdef _WIN32

// A saving process: this test program started again with "--save", stopped
// with TerminateProcess, the nearest Windows has to SIGKILL.
class Saver {
public:
    Saver(const std::string& path, bool startWithA)
    {
        // The child sets this event once it is about to save, so the random
        // delay before the kill is spent saving, not starting the process.
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        ready_ = ::CreateEventW(&inherit, TRUE, FALSE, nullptr);
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(self) + L"\" --save " +
            std::to_wstring(reinterpret_cast<std::uintptr_t>(ready_)) + L" " + (startWithA ? L"A" : L"B") +
            L" \"" + settings_test::pathFromUtf8(path).wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = ready_ &&
            ::CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                             &process_);
        if (started_) {
            ::CloseHandle(process_.hThread);
            started_ = ::WaitForSingleObject(ready_, 60000) == WAIT_OBJECT_0;
        }
    }
    ~Saver()
    {
        if (process_.hProcess)
            ::CloseHandle(process_.hProcess);
        if (ready_)
            ::CloseHandle(ready_);
    }
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    bool started() const { return started_; }

    // Kills the saver; true when it was still saving.
    bool kill()
    {
        if (!process_.hProcess)
            return false;
        ::TerminateProcess(process_.hProcess, kKilled);
        ::WaitForSingleObject(process_.hProcess, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(process_.hProcess, &code);
        return code == kKilled;
    }

private:
    static constexpr UINT kKilled = 99;
    HANDLE ready_ = nullptr;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

#endif

// ".sessions.stj.<pid>.<n>.tmp": the name a writer gives its temporary file.
bool isTemporaryName(const std::string& name)
{
    const std::string head = ".sessions.stj.";
    const std::string tail = ".tmp";
    if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string middle = name.substr(head.size(), name.size() - head.size() - tail.size());
    const std::size_t dot = middle.find('.');
    const auto digits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    return dot != std::string::npos && digits(middle.substr(0, dot)) && digits(middle.substr(dot + 1));
}

class CrashSafety : public ::testing::Test {
protected:
    TempFolder folder;
    const std::string path = folder.file("sessions.stj");
    const std::vector<SessionSettings> setA = manySessions("alpha", 150);
    const std::vector<SessionSettings> setB = manySessions("beta", 20);
    std::string bytesA;
    std::string bytesB;
    std::chrono::microseconds saveTime{0};
#ifdef _WIN32
    std::vector<std::unique_ptr<Saver>> children;
#else
    std::vector<pid_t> children;
#endif

    void SetUp() override
    {
        // The two complete contents, each saved once into a file of its own.
        ASSERT_EQ(saveSettingsFile(folder.file("a.ref"), 0, setA), std::nullopt);
        ASSERT_EQ(saveSettingsFile(folder.file("b.ref"), 2, setB), std::nullopt);
        bytesA = readBytes(folder.file("a.ref"));
        bytesB = readBytes(folder.file("b.ref"));
        std::filesystem::remove(folder.file("a.ref"));
        std::filesystem::remove(folder.file("b.ref"));
        ASSERT_GT(bytesA.size(), 100'000u);
        ASSERT_NE(bytesA, bytesB);

        // Saving one set over the other rewrites every value in place, so the
        // file holds exactly one of the two contents between saves.
        ASSERT_EQ(saveSettingsFile(path, 2, setB), std::nullopt);
        ASSERT_EQ(readBytes(path), bytesB);
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(saveSettingsFile(path, 0, setA), std::nullopt);
        saveTime =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
        ASSERT_EQ(readBytes(path), bytesA);
    }

    void TearDown() override
    {
        killChildren();
    }

    // A process that saves the two sets in turn, starting with A or B, until killed.
    void startSaver(bool startWithA)
    {
#ifdef _WIN32
        children.push_back(std::make_unique<Saver>(path, startWithA));
        ASSERT_TRUE(children.back()->started()) << "the saving process did not start";
#else
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveUntilKilled(path, startWithA);
        children.push_back(child);
#endif
    }

    // Kills every saver; each must have been still saving.
    void killChildren()
    {
#ifdef _WIN32
        for (const auto& child : children)
            EXPECT_TRUE(child->kill()) << "a saving child stopped on its own";
#else
        for (const pid_t child : children) {
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status)) << "a saving child stopped on its own, status " << status;
        }
#endif
        children.clear();
    }

    // The file is one whole content. Whatever else is in the folder is a killed
    // writer's temporary file, under a hidden name of its own that no reader
    // takes for the settings file; it is removed. Gives the number removed.
    int checkFileWholeAndClearTemporaries(int round)
    {
        const std::string now = readBytes(path);
        EXPECT_TRUE(now == bytesA || now == bytesB)
            << "round " << round << ": the file holds " << now.size() << " bytes that are neither content";
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        int temporaries = 0;
        for (const std::string& name : folder.entries()) {
            if (name == "sessions.stj")
                continue;
            EXPECT_TRUE(isTemporaryName(name)) << name;
            std::filesystem::remove(folder.file(name));
            ++temporaries;
        }
        return temporaries;
    }

    // The file reads as all 400 sessions of one set.
    void expectOneWholeSetLoads()
    {
        InputFileTarget target;
        std::vector<int> flags{0, 0};
        ASSERT_EQ(loadSettingsFile(path, target, flags), std::nullopt);
        ASSERT_EQ(target.inputs.size(), 400u);
        const auto& expected = readBytes(path) == bytesA ? setA : setB;
        for (std::size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(target.inputs[k], expected[k].inputFile) << "session " << k + 1;
    }
};

// Each round kills the saver at a random moment within a few saves' time.
// Rounds are bounded by count and by time; nothing depends on how many ran.
TEST_F(CrashSafety, killedSaveLeavesTheWholeOldOrTheWholeNewFile)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0,
                                              std::max<long>(200, static_cast<long>(saveTime.count()) * 3));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int rounds = 0;
    int cutMidSave = 0;  // kills that left a temporary file: a save was under way
    for (; rounds < 300 && std::chrono::steady_clock::now() < deadline && !HasFailure(); ++rounds) {
        // The set the file does not hold goes first, so every finished save changes the file.
        startSaver(readBytes(path) != bytesA);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        killChildren();
        cutMidSave += checkFileWholeAndClearTemporaries(rounds);
    }
    expectOneWholeSetLoads();
    std::cout << rounds << " saves killed, " << cutMidSave << " of them while writing\n";
}

// Two copies of the program saving one file at once (both leaving at the same
// time) never write into each other's temporary file.
TEST_F(CrashSafety, twoWritersAtOnceLeaveOneWholeFile)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0,
                                              std::max<long>(200, static_cast<long>(saveTime.count()) * 4));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (int round = 0; round < 100 && std::chrono::steady_clock::now() < deadline && !HasFailure();
         ++round) {
        startSaver(true);
        startSaver(false);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        killChildren();
        checkFileWholeAndClearTemporaries(round);
    }
    expectOneWholeSetLoads();
}

}  // namespace
}  // namespace stampel

// "--save EVENT A|B PATH" makes this program a saving child (Windows, which has
// no fork); anything else runs the tests.
int main(int argc, char** argv)
{
#ifdef _WIN32
    int count = 0;
    wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (args && count == 5 && std::wstring(args[1]) == L"--save") {
        const auto ready =
            reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::wcstoull(args[2], nullptr, 10)));
        const std::u8string path = std::filesystem::path(args[4]).u8string();
        ::SetEvent(ready);
        stampel::saveUntilKilled(std::string(path.begin(), path.end()), std::wstring(args[3]) == L"A");
    }
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
