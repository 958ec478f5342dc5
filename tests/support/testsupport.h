#pragma once
// Shared surroundings for the window tests: a clock that stands still, United
// States date formats, scripted message boxes and a beep counter.

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include "app/appcontext.h"
#include "app/frmMain.h"
#include "dialogs/messagebox.h"
#include "history/historypane.h"
#include "session/frmDocument.h"

namespace stampel::test {

struct Surroundings {
    FixedClock clock{LocalDateTime{2003, 5, 14, 10, 4, 30}};  // a Wednesday
    LocaleFormats locale;                                     // United States
    int beeps = 0;

    Surroundings()
    {
        setAppClock(&clock);
        setAppLocale(&locale);
        setBeepHook([this] { ++beeps; });
        MessageBoxes::startScript();
        globals() = AppGlobals{};
    }
    ~Surroundings()
    {
        MessageBoxes::stopScript();
        setBeepHook({});
        setAppLocale(nullptr);
        setAppClock(nullptr);
    }
    Surroundings(const Surroundings&) = delete;
    Surroundings& operator=(const Surroundings&) = delete;
};

inline QStringList historyLines(frmMain& m)
{
    return m.rtbHistory->lines();
}

// Closes and deletes every session window without asking anything.
inline void closeAllSessions(frmMain& m)
{
    globals().SettingsChanged = false;
    for (frmDocument* d : m.sessionWindows()) {
        auto* sub = qobject_cast<QMdiSubWindow*>(d->parentWidget());
        sub->close();
        delete sub;
    }
}

}  // namespace stampel::test
