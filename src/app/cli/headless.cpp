#include "app/cli/headless.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/exitstatus.h"
#include "app/cli/journalstream.h"
#include "base/endwait.h"
#include "base/qtstrings.h"
#include "base/runlock.h"
#include "base/seams.h"
#include "core/systemclock.h"
#include "history/entrytext.h"
#include "session/nextruntext.h"
#include "session/openfiles.h"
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

struct RunningSession {
    int number;  // its section, Session<number>
    SessionModel session;
};

void printLine(const std::string& text, LinePriority priority = LinePriority::Info)
{
    printJournalLine(stdout, priority, text);
}

void printProblem(const std::string& text, LinePriority priority = LinePriority::Error)
{
    printJournalLine(stderr, priority, "stampel: " + text);
}

// A session's missed renames as one entry, a warning.
void printMissed(const RunningSession& r, const std::vector<LocalDate>& missed, const char* why,
                 const LocalDateTime& now, const LocaleFormats& locale)
{
    if (missed.empty())
        return;
    printLine(entry::missedRenames(formatTimestamp(now, locale), "File Stampel " + std::to_string(r.number),
                                   missed.size(), missedDatesText(missed, now, locale), why),
              LinePriority::Warning);
}

}  // namespace

int runHeadless(const std::string& path)
{
    // Held for as long as the run goes on, so a second run on the same file
    // stops at once (base/runlock.h says what the lock stands for).
    RunLock lock;
    std::string message;
    if (!lock.take(lockFolder(), path, message)) {
        printProblem(message);
        switch (lock.refused()) {
        case RunLock::Refused::Busy:
            return kExitLocked;
        case RunLock::Refused::NoFile:
            return kExitNothingDone;
        default:
            return kExitTrouble;
        }
    }

    std::vector<SessionSettings> stored;
    if (const auto failure = readStoredSessions(path, stored)) {
        printProblem(path + ctx::LoadingSettings + std::to_string(failure->number) + " : " +
                     failure->description);
        return kExitNothingDone;
    }
    const LocaleFormats locale = localeFormatsFrom(QLocale::system());
    const SystemTickSource clock;
    // Something failed on the way, or a session could not run: the run ends with 1.
    bool trouble = false;

    std::vector<RunningSession> sessions;
    for (std::size_t k = 1; k <= stored.size(); ++k) {
        // The checks of Activate: a session that a window would not start is not run.
        std::optional<Refusal> refusal;
        SessionModel m = startedFromStored(stored[k - 1], &refusal);
        if (refusal) {
            const std::string why = refusal == Refusal::UnsafeName ? refusalMessage(*refusal, m).english()
                                                                   : warningText(refusalWarning(*refusal));
            printProblem("session " + std::to_string(k) + " is not run: " + why, LinePriority::Warning);
            trouble = true;
            continue;
        }
        if (m.active)
            sessions.push_back(RunningSession{static_cast<int>(k), std::move(m)});
    }
    if (sessions.empty()) {
        printProblem(path + " has no active session to run");
        return kExitTrouble;
    }
    if (!listenForEndRequests()) {
        printProblem("cannot set up the signal handling");
        return kExitTrouble;
    }

    TickStamp now = clock.stamp();
    const std::string started = formatTimestamp(now.wall, locale);
    printLine(entry::programStarted(started));
    for (const RunningSession& r : sessions) {
        // What was missed while nothing ran the session, before its first tick
        // catches up today's.
        printMissed(r, missedSinceLastRun(r.session, now.wall, locale), entry::NotRunning, now.wall, locale);
        printLine(entry::activated(started, "File Stampel " + std::to_string(r.number)));
    }

    TickPacer pacer(now);
    for (;;) {
        if (pacer.isTick(now)) {
            const OneLookPerTick look;
            for (RunningSession& r : sessions) {
                printMissed(r, missedAtTick(r.session, now, locale), entry::Asleep, now.wall, locale);
                const LocalDate before = r.session.lastRename;
                const LastRun beforeRun = r.session.lastRun;
                const auto result = tickSession(r.session, now, locale);
                if (!result)
                    continue;
                if (result->entry)
                    printLine(result->entry->text, result->failed ? LinePriority::Error : LinePriority::Info);
                for (const HistoryLine& more : result->more)
                    printLine(more.text, more.icon == IconError ? LinePriority::Error : LinePriority::Info);
                trouble = trouble || result->failed;
                if (r.session.lastRename != before || r.session.lastRun != beforeRun) {
                    if (const auto e = writeLastAttempt(path, r.number, r.session)) {
                        printLine(entry::error(formatTimestamp(clock.stamp().wall, locale),
                                               ctx::SavingSettings, *e),
                                  LinePriority::Error);
                        trouble = true;
                    }
                }
            }
            // A save may have put a new file under the name: it is held too.
            lock.follow();
        }
        if (waitForEndRequest(TickPacer::msToNextLook(now)))
            break;
        now = clock.stamp();
    }
    return trouble ? kExitTrouble : kExitAllWell;
}

}  // namespace stampel
