#include "app/cli/headless.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include <cstdio>
#include <string>
#include <vector>

#include "base/endwait.h"
#include "base/qtstrings.h"
#include "base/runlock.h"
#include "base/seams.h"
#include "core/systemclock.h"
#include "history/entrytext.h"
#include "session/planner.h"
#include "session/sessiontick.h"
#include "settings/storedsessions.h"

namespace stampel {

namespace {

// The folder of the run's locks: the user's runtime folder (which the system
// empties at log-out), never the settings file's own folder.
std::string lockFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(folder);
    return fromQ(folder);
}

void printLine(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

struct RunningSession {
    int number;  // its section, Session<number>
    SessionModel session;
};

}  // namespace

int runHeadless(const std::string& path)
{
    // Held for as long as the run goes on, so a second run on the same file
    // stops at once (base/runlock.h says what the lock stands for).
    RunLock lock;
    std::string message;
    if (!lock.take(lockFolder(), path, message)) {
        std::fprintf(stderr, "stampel: %s\n", message.c_str());
        return 1;
    }

    std::vector<SessionSettings> stored;
    if (const auto failure = readStoredSessions(path, stored)) {
        std::fprintf(stderr, "stampel: %s%s%d : %s\n", path.c_str(), ctx::LoadingSettings, failure->number,
                     failure->description.c_str());
        return 1;
    }
    const LocaleFormats locale = localeFormatsFrom(QLocale::system());
    const SystemTickSource clock;

    std::vector<RunningSession> sessions;
    for (std::size_t k = 1; k <= stored.size(); ++k) {
        // The checks of Activate: a session that a window would not start is not run.
        std::optional<Refusal> refusal;
        SessionModel m = startedFromStored(stored[k - 1], &refusal);
        if (refusal) {
            const std::string why = refusal == Refusal::UnsafeName
                ? refusalMessage(*refusal, m)
                : std::string(warningText(refusalWarning(*refusal)));
            std::fprintf(stderr, "stampel: session %zu is not run: %s\n", k, why.c_str());
            continue;
        }
        if (m.active)
            sessions.push_back(RunningSession{static_cast<int>(k), std::move(m)});
    }
    if (sessions.empty()) {
        std::fprintf(stderr, "stampel: %s has no active session to run\n", path.c_str());
        return 1;
    }
    if (!listenForEndRequests()) {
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
                const LocalDate before = r.session.lastRename;
                const auto result = tickSession(r.session, now, locale);
                if (!result)
                    continue;
                if (result->entry)
                    printLine(result->entry->text);
                for (const HistoryLine& more : result->more)
                    printLine(more.text);
                if (r.session.lastRename != before) {
                    if (const auto e = writeLastRename(path, r.number, r.session.lastRename))
                        printLine(entry::error(formatTimestamp(clock.stamp().wall, locale),
                                               ctx::SavingSettings, *e));
                }
            }
            // A save may have put a new file under the name: it is held too.
            lock.follow();
        }
        if (waitForEndRequest(TickPacer::msToNextLook(now)))
            break;
        now = clock.stamp();
    }
    return 0;
}

}  // namespace stampel
