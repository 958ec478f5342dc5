#pragma once
// Shared surroundings for the window tests: a clock that stands still, United
// States date formats, scripted message boxes and a beep counter.

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include "app/frmMain.h"
#include "base/appglobals.h"
#include "base/seams.h"
#include "dialogs/clsFileOpenSave.h"
#include "dialogs/messagebox.h"
#include "history/historypane.h"
#include "session/frmDocument.h"
#include "settings/settingsio.h"

namespace stampel::test {

struct Surroundings {
    FixedClock clock{LocalDateTime{2003, 5, 14, 10, 4, 30}};  // a Wednesday
    LocaleFormats locale;                                     // United States
    int beeps = 0;
    QTemporaryDir home;  // where the default settings file goes

    Surroundings()
    {
        setDefaultSettingsDirectory(home.path());
        clsFileOpenSave::startScript();
        setAppClock(&clock);
        setAppLocale(&locale);
        setBeepHook([this] { ++beeps; });
        MessageBoxes::startScript();
        globals() = AppGlobals{};
    }
    ~Surroundings()
    {
        MessageBoxes::stopScript();
        clsFileOpenSave::stopScript();
        setDefaultSettingsDirectory(QString());
        setBeepHook({});
        setAppLocale(nullptr);
        setAppClock(nullptr);
    }
    Surroundings(const Surroundings&) = delete;
    Surroundings& operator=(const Surroundings&) = delete;
};

// The lines of a text file, line ends dropped.
inline QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

inline void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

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
