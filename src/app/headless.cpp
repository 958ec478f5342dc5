#include "app/headless.h"

#include <QLocale>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/seams.h"
#include "core/systemclock.h"
#include "history/entrytext.h"
#include "session/newname.h"
#include "session/sessiontick.h"
#include "settings/storedsessions.h"

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace stampel {

#ifdef _WIN32

int runHeadless(const std::string&)
{
    std::fputs("stampel: --headless is not available on this system\n", stderr);
    return 1;
}

#else

namespace {

int g_wakePipe[2] = {-1, -1};

void onTerminate(int)
{
    const char c = 1;
    // Only an async-signal-safe write here; the loop does the rest.
    [[maybe_unused]] const auto n = ::write(g_wakePipe[1], &c, 1);
}

bool installSignals()
{
    if (::pipe(g_wakePipe) != 0)
        return false;
    for (int fd : g_wakePipe)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(g_wakePipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    // A closed standard output (a log reader gone) is no reason to stop renaming.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

// Waits up to `ms`; true when a terminating signal came.
bool waitForSignal(int ms)
{
    pollfd p{g_wakePipe[0], POLLIN, 0};
    const int r = ::poll(&p, 1, ms);
    return r > 0 && (p.revents & POLLIN);
}

// Held for as long as the program runs, so a second run on the same file
// stops at once. The lock lives on a file of its own beside the settings file:
// saving replaces the settings file (a new file under the old name), and a lock
// on the old one would no longer stand for the name.
int lockSettingsFile(const std::string& path, std::string& message)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
        message = "cannot read " + path + ": " + std::strerror(errno);
        return -1;
    }
    const std::string lockPath = std::string(real) + ".lock";
    std::free(real);
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        message = "cannot make the lock file " + lockPath + ": " + std::strerror(errno);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        message = errno == EWOULDBLOCK ? path + " is already run by another stampel --headless"
                                       : "cannot lock " + lockPath + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

void printLine(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

struct RunningSession {
    int number;  // its section, Session<number>
    SessionRule rule;
    SessionSchedule schedule;
};

}  // namespace

int runHeadless(const std::string& path)
{
    std::string message;
    const int lockFd = lockSettingsFile(path, message);
    if (lockFd < 0) {
        std::fprintf(stderr, "stampel: %s\n", message.c_str());
        return 1;
    }

    std::vector<SessionSettings> stored;
    if (const auto failure = readStoredSessions(path, stored)) {
        std::fprintf(stderr, "stampel: %s%s%d : %s\n", path.c_str(), ctx::LoadingSettings,
                     failure->number, failure->description.c_str());
        return 1;
    }
    const LocaleFormats locale = localeFormatsFrom(QLocale::system());
    const SystemTickSource clock;

    std::vector<RunningSession> sessions;
    for (std::size_t k = 1; k <= stored.size(); ++k) {
        const SessionSettings& s = stored[k - 1];
        if (!s.active)
            continue;
        RunningSession r{static_cast<int>(k), ruleFromStored(s), {}};
        r.schedule.lastRename = s.lastRename;
        // The checks of Activate: a session that a window would not start is not run.
        const SetTime t = parseSetTime(r.rule.hourText, r.rule.minuteText, r.rule.amPmText);
        const auto badName = CheckNewNameParts(r.rule.preamble, r.rule.extension);
        if (t.problem != SetTime::Ok || r.rule.inputPath.empty() || badName) {
            std::fprintf(stderr, "stampel: session %zu is not run: %s\n", k,
                         r.rule.inputPath.empty()          ? "no input file"
                         : t.problem == SetTime::NotSet   ? "the time is not set"
                         : t.problem == SetTime::NotValid ? "the time is not valid"
                                                          : badName->message.c_str());
            continue;
        }
        sessions.push_back(std::move(r));
    }
    if (sessions.empty()) {
        std::fprintf(stderr, "stampel: %s has no active session to run\n", path.c_str());
        return 1;
    }
    if (!installSignals()) {
        std::fprintf(stderr, "stampel: cannot set up the signal handling\n");
        return 1;
    }

    TickStamp now = clock.stamp();
    const std::string started = formatTimestamp(now.wall, locale);
    printLine(entry::programStarted(started));
    for (const RunningSession& r : sessions)
        printLine(entry::activated(started, "File Stampel " + std::to_string(r.number)));

    TickPacer pacer(now);
    for (;;) {
        if (pacer.isTick(now)) {
            for (RunningSession& r : sessions) {
                const LocalDate before = r.schedule.lastRename;
                const auto result = tickSession(r.rule, r.schedule, now, locale);
                if (!result)
                    continue;
                if (result->entry)
                    printLine(result->entry->text);
                if (r.schedule.lastRename != before) {
                    if (const auto e = writeLastRename(path, r.number, r.schedule.lastRename))
                        printLine(entry::error(formatTimestamp(clock.stamp().wall, locale),
                                               ctx::SavingSettings, *e));
                }
            }
        }
        if (waitForSignal(TickPacer::msToNextLook(now)))
            break;
        now = clock.stamp();
    }
    ::close(lockFd);
    return 0;
}

#endif

}  // namespace stampel
