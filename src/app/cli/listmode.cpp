#include "app/cli/listmode.h"

#include <QLocale>

#include <cstdio>
#include <vector>

#include "base/seams.h"
#include "core/systemclock.h"
#include "history/entrytext.h"
#include "settings/sessionlist.h"
#include "settings/storedsessions.h"

namespace stampel {

int runListMode(const std::string& path)
{
    std::vector<SessionSettings> sessions;
    const auto failure = readStoredSessions(path, sessions);
    // Weekday frequencies match the weekday names of the user's language, as
    // in the session windows.
    const LocaleFormats locale = localeFormatsFrom(QLocale::system());
    // A file the reader stopped in part way: the sessions before the bad value
    // are listed, and the failure follows.
    if (!failure || !sessions.empty()) {
        std::fputs(sessionListText(sessions, SystemClock().now(), locale).c_str(), stdout);
        std::fflush(stdout);
    }
    if (failure) {
        std::fprintf(stderr, "stampel: %s%s%d : %s\n", path.c_str(), ctx::LoadingSettings, failure->number,
                     failure->description.c_str());
        return 1;
    }
    return 0;
}

}  // namespace stampel
