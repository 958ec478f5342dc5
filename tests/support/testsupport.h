#pragma once
// Shared surroundings for the window tests: a clock that stands still, United
// States date formats, scripted message boxes and a beep counter.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/mainwindow/frmMain.h"
#include "base/appglobals.h"
#include "base/seams.h"
#include "core/renamejournal.h"
#include "dialogs/clsFileOpenSave.h"
#include "dialogs/messagebox.h"
#include "history/historypane.h"
#include "session/frmDocument.h"
#include "session/tidydialog.h"
#include "settings/settingsio.h"

namespace stampel::test {

// Every window test keeps the settings store, the data folder and the
// autostart folder in Qt's test locations, also when run by hand with a real
// HOME: nothing a test does touches the settings of the person who runs it.
inline const bool kTestLocations = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

// The ticks' stamps under the standing clock: the system time is the clock's
// wall time, and the monotonic time runs with it, except for the time the
// computer slept (`slept`), which the monotonic time does not count.
class FakeTicks final : public TickSource {
public:
    explicit FakeTicks(const FixedClock& clock) : clock_(clock) {}
    std::int64_t sleptMs = 0;

    TickStamp stamp() const override
    {
        TickStamp s;
        s.wall = clock_.now();
        const LocalDateTime& w = s.wall;
        // Days since 1970-01-01 (Howard Hinnant's days_from_civil).
        const int y = w.year - (w.month <= 2 ? 1 : 0);
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yoe = y - era * 400;
        const int doy = (153 * (w.month + (w.month > 2 ? -3 : 9)) + 2) / 5 + w.day - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        const std::int64_t days = std::int64_t(era) * 146097 + doe - 719468;
        s.systemMs = ((days * 24 + w.hour) * 60 + w.minute) * 60000 + std::int64_t(w.second) * 1000;
        s.monotonicMs = s.systemMs - sleptMs;
        return s;
    }

private:
    const FixedClock& clock_;
};

struct Surroundings {
    FixedClock clock{LocalDateTime{2003, 5, 14, 10, 4, 30}};  // a Wednesday
    FakeTicks ticks{clock};
    LocaleFormats locale;  // United States
    int beeps = 0;
    QTemporaryDir home;  // where the default settings file goes

    Surroundings()
    {
        setDefaultSettingsDirectory(home.path());
        // Renames are journalled (for undo) in a folder of the test's own.
        setJournalFolder(QFile::encodeName(home.filePath(QStringLiteral("data"))).toStdString());
        clsFileOpenSave::startScript();
        setAppClock(&clock);
        setAppTickSource(&ticks);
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
        setJournalFolder({});
        setBeepHook({});
        setAppLocale(nullptr);
        setAppTickSource(nullptr);
        setAppClock(nullptr);
    }
    Surroundings(const Surroundings&) = delete;
    Surroundings& operator=(const Surroundings&) = delete;
};

// A list position chosen as a person chooses it: the item, or (-1) none,
// which leaves an editable box empty.
inline void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    if (index < 0 && box->isEditable())
        box->setEditText(QString());
    emit box->activated(index);
}

// Sets `d` to rename `input` to LOG<date>.TXT daily at 10:05 AM, catching
// nothing up and keeping one old dated file, and activates it.
inline void activateKeepingOneOldFile(frmDocument* d, const QString& input)
{
    d->Text1->setText(input);
    d->txtPreAmble->setText(QStringLiteral("LOG"));
    d->Text2->setText(QStringLiteral("TXT"));
    choose(d->cboHour, 9);  // 10 AM
    d->cboMin->setEditText(QStringLiteral("05"));
    d->chkCatchUp->setChecked(false);
    d->cmdTidy_Click();
    d->tidyDialog()->spnKeepCount->setValue(1);
    d->tidyDialog()->accept();
    d->cmdActivate_Click();
}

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

// The main window's command of that object name. A command that is missing,
// or there but greyed out (a click on it would do nothing, and the test
// would check nothing), fails the test; a stand-in that does nothing comes
// back, so the test goes on to its end rather than crashing.
inline QAction* action(const frmMain& m, const char* name)
{
    auto* a = m.findChild<QAction*>(QLatin1String(name));
    if (a && a->isEnabled())
        return a;
    const QByteArray why = QByteArray("The command ") + name + (a ? " is greyed out" : " is missing");
    QTest::qFail(why.constData(), __FILE__, __LINE__);
    static QAction* const standIn = [] {
        auto* s = new QAction;
        s->setEnabled(false);
        return s;
    }();
    return standIn;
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
