// File > Open, Close, Save and Save As: settings files as a whole. Which file
// is current is told by CurrentSettingsFile together with the main window's
// caption ("Stampel - night.stj" while one is named).

#include "app/appcontext.h"
#include "app/frmMain.h"
#include "dialogs/clsFileOpenSave.h"
#include "history/entrytext.h"
#include "session/frmDocument.h"
#include "settings/settingsio.h"

namespace stampel {

namespace {
const QString kSettingsFilter = QStringLiteral("Settings (*.stj)|*.stj");

QString fileNamePart(const QString& path)
{
    return clsFileOpenSave::instance().RetOnlyFilename(path);
}
}  // namespace

bool frmMain::hasCurrentSettingsFile() const
{
    return windowTitle().contains(QLatin1Char('-')) && !globals().CurrentSettingsFile.isEmpty();
}

void frmMain::mnuFileOpen_Click()
{
    try {
        // The windows the reader opens are numbered from 1, even after a cancel.
        DocumentCount = 0;
        OpenFileParams p;
        p.FileName = globals().CurrentSettingsFile;
        p.FileMustExist = true;
        p.MultiSelect = false;
        p.ReadOnly = false;
        p.HideReadOnly = true;
        p.Filter = kSettingsFilter;
        p.FilterIndex = 1;
        p.DlgTitle = QStringLiteral("Open Settings File");
        p.owner = this;
        clsFileOpenSave::instance().VBGetOpenFileName(p);
        if (p.FileName.isEmpty()) {
            globals().CurrentSettingsFile.clear();
            return;
        }
        const QString title = fileNamePart(p.FileName);
        // The windows close while CurrentSettingsFile still names the previous
        // file, so a save their prompt makes never goes into the file being opened.
        getprofilesettings(p.FileName);
        globals().CurrentSettingsFile = p.FileName;
        setWindowTitle(QStringLiteral("Stampel - ") + title);
        globals().SettingsChanged = false;
    } catch (const Failure& f) {
        reportError(ctx::LoadingSettings, f.error);
    }
}

void frmMain::mnuFileClose_Click()
{
    frmDocument* doc = activeSession();
    if (!doc)
        return;
    closeSessionWindow(doc);
    setWindowTitle(QStringLiteral("Stampel"));
}

void frmMain::mnuFileSave_Click()
{
    try {
        if (!hasCurrentSettingsFile()) {
            mnuFileSaveAs_Click();
            return;
        }
        saveprofilesettings(globals().CurrentSettingsFile);
        globals().SettingsChanged = false;
    } catch (const Failure& f) {
        reportError(ctx::SavingFile, f.error);
    }
}

void frmMain::mnuFileSaveAs_Click()
{
    try {
        if (!activeSession())
            return;
        SaveFileParams p = settingsSaveAsParams(this);
        const bool chosen = clsFileOpenSave::instance().VBGetSaveFileName(p);
        globals().CurrentSettingsFile = p.FileName;
        if (!chosen || globals().CurrentSettingsFile.isEmpty())
            return;
        setWindowTitle(QStringLiteral("Stampel - ") + fileNamePart(globals().CurrentSettingsFile));
        saveprofilesettings(globals().CurrentSettingsFile);
        globals().SettingsChanged = false;
    } catch (const Failure& f) {
        reportError(ctx::SavingFile, f.error);
    }
}

}  // namespace stampel
