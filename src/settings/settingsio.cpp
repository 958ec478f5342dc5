// The settings file as the windows see it: the writer reads the open session
// windows' controls, the reader opens a window per stored session and fills
// its controls.

#include "settings/settingsio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include "base/appglobals.h"
#include "base/ending.h"
#include "base/qtstrings.h"
#include "base/seams.h"
#include "base/settingsstore.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "history/reported.h"
#include "session/frmDocument.h"
#include "settings/profile.h"
#include "settings/sessionframe.h"
#include "settings/stjformat.h"
#include "settings/storedsessions.h"

namespace stampel {

namespace {

QString g_defaultDirOverride;

std::string localPath(const QString& path)
{
    // UTF-8 text, as the core takes paths on every platform (on Windows the
    // local 8-bit encoding is the ANSI code page, which loses characters).
    return fromQ(path);
}

void reportError(const char* context, const Error& e)
{
    AddToHistory(IconError, entry::error(nowTimestamp(), context, e));
}

// Fills a session model per stored session and hands it to a new window:
// the keys of one session are gathered, and the window takes them at once
// when the next session begins or the load ends.
class WindowLoadTarget final : public SettingsLoadTarget {
public:
    explicit WindowLoadTarget(SessionFrame& frame) : frame_(frame) {}
    ~WindowLoadTarget() override { finish(); }

    // Told to end: the load stops before the next session, within moments
    // even at start-up, before the main loop runs.
    bool stopRequested() override { return endRequested(); }

    void closeAllSessions() override
    {
        // Newest first; the main window stays.
        QList<frmDocument*> docs = frame_.sessionWindows();
        std::reverse(docs.begin(), docs.end());
        frame_.closeSessionWindows(docs);
    }
    void setWindowState(int state) override { frame_.setWindowStateCode(state); }
    void openSession() override
    {
        finish();
        doc_ = frame_.NewSessionWindow();
        // A key the file lacks, or that the reader stops at, keeps what a
        // new window shows.
        values_ = doc_->model().values();
        lastRename_ = {};
        lastRun_ = {};
    }
    void setInputFile(const std::string& v) override { values_.inputFile = v; }
    void setFileExtension(const std::string& v) override { values_.extension = v; }
    void setPreamble(const std::string& v) override { values_.preamble = v; }
    void setHourIndex(int index) override { values_.hourText = hourListText(index); }
    void setMin(const std::string& v) override { values_.minuteText = v; }
    void setAmPmIndex(int index) override { values_.amPmText = amPmListText(index); }
    void setFrequencyIndex(int index) override { values_.frequency = index; }
    void setCatchUp(bool on) override { values_.catchUp = on; }
    void setLastRename(const LocalDate& date) override { lastRename_ = date; }
    void setDateFormat(int index) override { values_.dateFormat = static_cast<DateFormat>(index); }
    void setOnCollision(int value) override
    {
        values_.onCollision = value == 1 ? OnCollision::AddCounter : OnCollision::Fail;
    }
    void setTidy(const TidyValues& tidy) override { values_.tidy = tidy; }
    void setLastRun(const std::optional<LocalDateTime>& when, const std::string& result) override
    {
        lastRun_ = LastRun{when, result};
    }

    // The session read last goes to its window, also one the reader stopped in.
    void finish()
    {
        if (!doc_)
            return;
        doc_->setValues(values_);
        doc_->setLastRename(lastRename_);
        doc_->setLastRun(lastRun_);
        doc_ = nullptr;
    }

private:
    SessionFrame& frame_;
    frmDocument* doc_ = nullptr;
    SessionValues values_;
    LocalDate lastRename_;
    LastRun lastRun_;
};

// A settings file the reader stopped on holds sessions that no window shows;
// the next save (at the latest the exit saving) would write over them. A copy
// of the file as it was is kept beside it, under a name nothing else uses.
void keepBrokenCopy(const QString& file)
{
    // Not a regular file (a pipe, a device), or one too large to be a settings
    // file: the reader refused it unread, and the writer refuses it just the
    // same, so nothing can be saved over it and no copy is needed.
    const QFileInfo info(file);
    if (!info.isFile() || static_cast<std::size_t>(info.size()) > kMaxProfileFileBytes)
        return;
    for (int n = 1; n < 100; ++n) {
        const QString copy = file + (n == 1 ? QStringLiteral(".broken") : QStringLiteral(".broken%1").arg(n));
        if (QFileInfo::exists(copy))
            continue;
        if (QFile::copy(file, copy))
            AddToHistory(
                IconInfo,
                " " + nowTimestamp() + " : A copy of " + fromQ(file) + " was kept as " + fromQ(copy));
        return;
    }
}

}  // namespace

QString defaultSettingsDirectory()
{
    if (!g_defaultDirOverride.isEmpty())
        return g_defaultDirOverride;
    // Beside the program when it may write there (a copy of its own); an
    // installed program's folder is read-only, so then the per-user data folder.
    // An installed program (under /usr, or in the install prefix's bin folder)
    // never writes beside itself, not even when run as root. Nor does the
    // program in the build folder it was built in: cleaning the build would
    // take the user's sessions with it.
    const QString programDir = QCoreApplication::applicationDirPath();
    const bool installed = isProgramsOnlyFolder(programDir);
    const QString buildDir = QFileInfo(QStringLiteral(STAMPEL_BUILD_DIR)).canonicalFilePath();
    const bool inItsBuild = !buildDir.isEmpty() && programDir == buildDir;
    if (!installed && !inItsBuild && QFileInfo(programDir).isWritable())
        return programDir;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    if (inItsBuild) {
        // Sessions an earlier build kept beside itself come along once.
        const QString kept = QDir(programDir).filePath(QStringLiteral("default.stj"));
        const QString moved = QDir(data).filePath(QStringLiteral("default.stj"));
        if (QFileInfo(kept).isFile() && !QFileInfo::exists(moved))
            QFile::copy(kept, moved);
    }
    return data;
}

void setDefaultSettingsDirectory(const QString& dir)
{
    g_defaultDirOverride = dir;
}

QString defaultSettingsFile()
{
    return toQ(defaultSettingsPath(fromQ(QDir::toNativeSeparators(defaultSettingsDirectory())),
                                   QDir::separator().toLatin1()));
}

bool saveSessions(const SessionFrame& frame, const QString& path)
{
    bool saved = false;
    runReported(ctx::SavingSettings, [&] {
        const QString file = path.isEmpty() ? defaultSettingsFile() : path;
        std::vector<SessionSettings> sessions;
        for (const frmDocument* d : frame.sessionWindows())
            sessions.push_back(storedFromModel(d->model()));
        if (const auto failure = saveSettingsFile(localPath(file), frame.windowStateCode(), sessions)) {
            reportError(ctx::SavingSettings, *failure);
            return;
        }
        saved = true;
    });
    return saved;
}

LoadResult loadSessions(SessionFrame& frame, const QString& path)
{
    LoadResult outcome = LoadResult::Done;
    runReported(ctx::LoadingSettings, [&] {
        const QString file = path.isEmpty() ? defaultSettingsFile() : path;
        // The open windows close first, newest first. While one may still ask
        // whether to save they close one by one; a program told to end
        // meanwhile keeps the rest open, and reads nothing. Once none can ask,
        // the rest close in one pass.
        bool closedAny = false;
        for (QList<frmDocument*> docs = frame.sessionWindows(); !docs.isEmpty();) {
            if (endRequested()) {
                if (closedAny)
                    frame.setSessionsIncomplete();
                outcome = LoadResult::Stopped;
                return;
            }
            if (!globals().SettingsChanged) {
                std::reverse(docs.begin(), docs.end());
                frame.closeSessionWindows(docs);
                closedAny = true;
                break;
            }
            frame.closeSessionWindow(docs.constLast());
            const QList<frmDocument*> left = frame.sessionWindows();
            closedAny = closedAny || left.size() < docs.size();
            docs = left;
        }
        if (endRequested()) {
            if (closedAny)
                frame.setSessionsIncomplete();
            outcome = LoadResult::Stopped;
            return;
        }
        const SessionBatch batch(frame);
        WindowLoadTarget target(frame);
        SettingsLoadResult result;
        const auto failure = loadSettingsFile(localPath(file), target, frame.autoActivateFlags(), &result);
        target.finish();
        if (failure) {
            reportError(ctx::LoadingSettings, *failure);
            keepBrokenCopy(file);
        }
        if (result.skippedSessions > 0)
            AddToHistory(IconInfo, entry::sessionsNotOpened(nowTimestamp(), result.skippedSessions));
        if (result.stopped) {
            // Only part of the file is open: saved, it would stand for the whole.
            frame.setSessionsIncomplete();
            outcome = LoadResult::Stopped;
            return;
        }
    });
    return outcome;
}

}  // namespace stampel
