// File > Open, Close, Save and Save As: settings files as a whole. Which file
// is current is told by CurrentSettingsFile together with the main window's
// caption ("Stampel - night.stj" while one is named).

#include "settings/filecommands.h"

#include <QCoreApplication>

#include "base/appglobals.h"
#include "base/seams.h"
#include "dialogs/clsFileOpenSave.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "history/reported.h"
#include "session/settingssaveas.h"
#include "settings/sessionframe.h"
#include "settings/settingsio.h"

namespace stampel::filecommands {

namespace {
// Made when asked for, so that it is in the language of the windows.
QString settingsFilter()
{
    return QCoreApplication::translate("stampel::FileCommands", "Settings (*.stj)|*.stj");
}

QString fileNamePart(const QString& path)
{
    return clsFileOpenSave::instance().RetOnlyFilename(path);
}

}  // namespace

bool hasCurrentSettingsFile(const SessionFrame& frame)
{
    return frame.mainCaption().contains(QLatin1Char('-')) && !globals().CurrentSettingsFile.isEmpty();
}

void open(SessionFrame& frame)
{
    runReported(ctx::LoadingSettings, [&] {
        // The windows the reader opens are numbered from 1, even after a cancel.
        frame.resetDocumentCount();
        OpenFileParams p;
        p.FileName = globals().CurrentSettingsFile;
        p.FileMustExist = true;
        p.MultiSelect = false;
        p.ReadOnly = false;
        p.HideReadOnly = true;
        p.Filter = settingsFilter();
        p.FilterIndex = 1;
        p.DlgTitle = QCoreApplication::translate("stampel::FileCommands", "Open Settings File");
        p.owner = frame.dialogOwner();
        clsFileOpenSave::instance().VBGetOpenFileName(p);
        if (p.FileName.isEmpty()) {
            globals().CurrentSettingsFile.clear();
            return;
        }
        openFile(frame, p.FileName);
    });
}

void openFile(SessionFrame& frame, const QString& path)
{
    runReported(ctx::LoadingSettings, [&] {
        frame.resetDocumentCount();
        const QString title = fileNamePart(path);
        // The windows close while CurrentSettingsFile still names the previous
        // file, so a save their prompt makes never goes into the file being opened.
        if (loadSessions(frame, path) == LoadResult::Stopped)
            return;  // the program is ending; the file was not read
        globals().CurrentSettingsFile = path;
        frame.setMainCaption(QStringLiteral("Stampel - ") + title);
        globals().SettingsChanged = false;
    });
}

void close(SessionFrame& frame)
{
    frmDocument* doc = frame.activeSession();
    if (!doc)
        return;
    frame.closeSessionWindow(doc);
    frame.setMainCaption(QStringLiteral("Stampel"));
}

void save(SessionFrame& frame)
{
    runReported(ctx::SavingFile, [&] {
        if (!hasCurrentSettingsFile(frame)) {
            saveAs(frame);
            return;
        }
        // Only a file really written holds the edits; after a failure the close
        // prompt must still ask.
        if (saveSessions(frame, globals().CurrentSettingsFile))
            globals().SettingsChanged = false;
    });
}

void saveAs(SessionFrame& frame)
{
    runReported(ctx::SavingFile, [&] {
        if (!frame.activeSession())
            return;
        SaveFileParams p = settingsSaveAsParams(frame.dialogOwner());
        const bool chosen = clsFileOpenSave::instance().VBGetSaveFileName(p);
        globals().CurrentSettingsFile = p.FileName;
        if (!chosen || globals().CurrentSettingsFile.isEmpty())
            return;
        frame.setMainCaption(QStringLiteral("Stampel - ") + fileNamePart(globals().CurrentSettingsFile));
        if (saveSessions(frame, globals().CurrentSettingsFile))
            globals().SettingsChanged = false;
    });
}

}  // namespace stampel::filecommands
