// The settings file as the windows see it: saveprofilesettings reads the open
// session windows' controls, getprofilesettings opens a window per stored
// session and fills its controls.

#include "settings/settingsio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QStandardPaths>

#include <algorithm>

#include "app/appcontext.h"
#include "app/frmMain.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "session/frmDocument.h"
#include "settings/stjformat.h"

namespace stampel {

namespace {

QString g_defaultDirOverride;

std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Fills session windows from a settings file.
class WindowLoadTarget final : public SettingsLoadTarget {
public:
    explicit WindowLoadTarget(frmMain& main) : main_(main) {}

    void closeAllSessions() override
    {
        // Newest first; the main window stays.
        QList<frmDocument*> docs = main_.sessionWindows();
        std::reverse(docs.begin(), docs.end());
        main_.closeSessionWindows(docs);
    }
    void setWindowState(int state) override { main_.setWindowStateCode(state); }
    void openSession() override { doc_ = main_.NewSessionWindow(); }
    void setInputFile(const std::string& v) override { doc_->Text1->setText(toQ(v)); }
    void setFileExtension(const std::string& v) override { doc_->Text2->setText(toQ(v)); }
    void setPreamble(const std::string& v) override { doc_->txtPreAmble->setText(toQ(v)); }
    void setHourIndex(int index) override { doc_->setListIndex(doc_->cboHour, index); }
    void setMin(const std::string& v) override { doc_->cboMin->setEditText(toQ(v)); }
    void setAmPmIndex(int index) override { doc_->setListIndex(doc_->cboAmPm, index); }
    void setFrequencyIndex(int index) override { doc_->setListIndex(doc_->Combo1, index); }

private:
    frmMain& main_;
    frmDocument* doc_ = nullptr;
};

// A settings file the reader stopped on holds sessions that no window shows;
// the next save (at the latest the exit saving) would write over them. A copy
// of the file as it was is kept beside it, under a name nothing else uses.
void keepBrokenCopy(const QString& file)
{
    if (!QFileInfo(file).isFile())
        return;
    for (int n = 1; n < 100; ++n) {
        const QString copy = file + (n == 1 ? QStringLiteral(".broken") : QStringLiteral(".broken%1").arg(n));
        if (QFileInfo::exists(copy))
            continue;
        if (QFile::copy(file, copy))
            AddToHistory(IconInfo, " " + nowTimestamp() + " : A copy of " + fromQ(file) +
                                       " was kept as " + fromQ(copy));
        return;
    }
}

// The stored hour is a list position. A typed hour that means one of the list's
// hours to the schedule ("07", " 7") is stored as that hour's position: stored
// as "no hour" it would come back empty, and an empty hour is due at midnight.
int hourListIndex(const QComboBox* box)
{
    const int exact = frmDocument::listIndex(box);
    if (exact >= 0)
        return exact;
    const QString typed = box->currentText().trimmed();
    bool isNumber = false;
    const int hour = typed.toInt(&isNumber);
    if (isNumber && !typed.startsWith(QLatin1Char('-')) && !typed.startsWith(QLatin1Char('+')) &&
        hour >= 1 && hour <= 12)
        return hour - 1;
    return -1;
}

}  // namespace

QString defaultSettingsDirectory()
{
    if (!g_defaultDirOverride.isEmpty())
        return g_defaultDirOverride;
    // Beside the program when it may write there (a copy of its own); an
    // installed program's folder is read-only, so then the per-user data folder.
    // An installed program (under /usr, or in the install prefix's bin folder)
    // never writes beside itself, not even when run as root.
    const QString programDir = QCoreApplication::applicationDirPath();
    const bool installed =
        programDir == QStringLiteral(STAMPEL_INSTALL_BINDIR) ||
        programDir.startsWith(QStringLiteral("/usr/")) || programDir == QStringLiteral("/bin");
    if (!installed && QFileInfo(programDir).isWritable())
        return programDir;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

void setDefaultSettingsDirectory(const QString& dir)
{
    g_defaultDirOverride = dir;
}

SaveFileParams settingsSaveAsParams(QWidget* owner)
{
    SaveFileParams p;
    p.FileName = globals().CurrentSettingsFile;
    p.FileTitle = QString();
    p.OverWritePrompt = true;
    p.Filter = QStringLiteral("Settings (*.stj)|*.stj");
    p.FilterIndex = 1;
    p.InitDir = QString();
    p.DlgTitle = QStringLiteral("Save your settings");
    p.DefaultExt = QStringLiteral("Stj");
    p.owner = owner;
    p.Flags = 0;
    return p;
}

QString defaultSettingsFile()
{
    return toQ(defaultSettingsPath(fromQ(QDir::toNativeSeparators(defaultSettingsDirectory())),
                                   QDir::separator().toLatin1()));
}

void frmMain::saveprofilesettings(const QString& path)
{
    try {
        const QString file = path.isEmpty() ? defaultSettingsFile() : path;
        std::vector<SessionSettings> sessions;
        for (const frmDocument* d : sessionWindows()) {
            SessionSettings s;
            s.inputFile = fromQ(d->Text1->text());
            s.fileExtension = fromQ(d->Text2->text());
            s.preamble = fromQ(d->txtPreAmble->text());
            s.hour = hourListIndex(d->cboHour);
            s.min = fromQ(d->cboMin->currentText());
            s.amPm = frmDocument::listIndex(d->cboAmPm);
            s.frequency = d->Combo1->currentIndex();
            s.active = d->isActive();
            sessions.push_back(std::move(s));
        }
        if (const auto failure = saveSettingsFile(localPath(file), windowStateCode(), sessions))
            reportError(ctx::SavingSettings, *failure);
    } catch (const Failure& f) {
        reportError(ctx::SavingSettings, f.error);
    } catch (const std::exception& e) {
        reportError(ctx::SavingSettings, Error{51, e.what()});
    }
}

void frmMain::getprofilesettings(const QString& path)
{
    try {
        const QString file = path.isEmpty() ? defaultSettingsFile() : path;
        const SessionBatch batch(*this);
        WindowLoadTarget target(*this);
        if (const auto failure = loadSettingsFile(localPath(file), target, AutoActivateFlags)) {
            reportError(ctx::LoadingSettings, *failure);
            keepBrokenCopy(file);
        }
    } catch (const Failure& f) {
        reportError(ctx::LoadingSettings, f.error);
    } catch (const std::exception& e) {
        reportError(ctx::LoadingSettings, Error{51, e.what()});
    }
}

}  // namespace stampel
