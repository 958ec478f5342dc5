/*
 * Runs the two windowless reporting modes over a settings file. Both read the stored sessions
 * first. A read failure that left no session read stops them with status 2 before anything is
 * printed. Otherwise --list hands the sessions to listSessions with the chosen moment and count,
 * and --check runs checkSession on each session's model and prints its findings as tab-separated
 * lines. A failure that comes after some sessions were read is printed on standard error after the
 * output, and the result becomes 1.
 */
#include "app/cli/listmode.h"

#include <QLocale>

#include <cstdio>
#include <vector>

#include "app/cli/exitstatus.h"
#include "base/seams.h"
#include "core/systemclock.h"
#include "history/entrytext.h"
#include "session/sessioncheck.h"
#include "settings/sessionlist.h"
#include "settings/storedsessions.h"

namespace stampel {

namespace {

void printReadFailure(const std::string& path, const Error& failure)
{
    std::fprintf(stderr, "stampel: %s%s%d : %s\n", path.c_str(), ctx::LoadingSettings, failure.number,
                 failure.description.c_str());
}

// A file that could not be read at all: nothing was attempted. One the
// reader stopped in part way: the sessions before the bad value are shown,
// and the failure counts as trouble.
std::optional<int> readFailureStatus(const std::optional<Error>& failure,
                                     const std::vector<SessionSettings>& sessions)
{
    if (!failure)
        return std::nullopt;
    // Example: a failure with two sessions already read gives 1, and those two are still printed.
    // The same failure with none read gives 2.
    return sessions.empty() ? kExitNothingDone : kExitTrouble;
}

}  // namespace

int runListMode(const std::string& path, const ListOptions& options)
{
    std::vector<SessionSettings> sessions;
    const auto failure = readStoredSessions(path, sessions);
    // Weekday frequencies match the weekday names of the user's language, as
    // in the session windows.
    const LocaleFormats locale = localeFormatsFrom(QLocale::system());
    const auto readStatus = readFailureStatus(failure, sessions);
    // Only the case with no session read stops here. A partial read falls through, so the sessions
    // before the failure are still listed.
    if (readStatus == kExitNothingDone) {
        printReadFailure(path, *failure);
        return kExitNothingDone;
    }
    // --at replaces the clock only for this listing. Without it, the current time is read once, so
    // every session is planned against the same moment.
    const LocalDateTime now = options.at.value_or(SystemClock().now());
    const SessionListing listing = listSessions(sessions, now, locale, realFileSystem(), options.count);
    std::fputs(listing.text.c_str(), stdout);
    std::fflush(stdout);
    // The read failure is reported after the listing and gives 1 whatever listing.trouble says.
    if (failure) {
        printReadFailure(path, *failure);
        return kExitTrouble;
    }
    return listing.trouble ? kExitTrouble : kExitAllWell;
}

int runCheckMode(const std::string& path)
{
    std::vector<SessionSettings> sessions;
    const auto failure = readStoredSessions(path, sessions);
    const LocaleFormats locale = localeFormatsFrom(QLocale::system());
    if (readFailureStatus(failure, sessions) == kExitNothingDone) {
        printReadFailure(path, *failure);
        return kExitNothingDone;
    }
    const LocalDateTime now = SystemClock().now();
    std::string out = "session\tfinding\n";
    bool found = false;
    int number = 0;
    for (const SessionSettings& s : sessions) {
        // Sessions are numbered from 1 in the order they were read.
        const std::string n = std::to_string(++number);
        const std::vector<std::string> findings = englishTexts(checkSession(modelFromStored(s), now, locale));
        // A session with no finding gets one "ok" line, so every session read appears in the table
        // at least once.
        if (findings.empty())
            out += n + "\tok\n";
        for (const std::string& f : findings)
            out += n + "\t" + f + "\n";
        found = found || !findings.empty();
    }
    // The whole table is built first and then written with one call.
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    if (failure) {
        printReadFailure(path, *failure);
        return kExitTrouble;
    }
    return found ? kExitTrouble : kExitAllWell;
}

}  // namespace stampel
