// Closing a session window: the offer to save unsaved settings, and the input
// file browse. Saving always writes every open session, so the prompt
// protects the whole set, not only the closing window.

#include <QDir>

#include "app/appcontext.h"
#include "app/frmMain.h"
#include "dialogs/clsFileOpenSave.h"
#include "dialogs/messagebox.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "session/frmDocument.h"
#include "settings/settingsio.h"

namespace stampel {

void frmDocument::Form_Unload()
{
    frmMain* main = mainForm();
    try {
        // Nobody is there to answer when the program is told to end; the
        // sessions have just gone to the default settings file.
        if (globals().SettingsChanged && !(main && main->isClosingUnattended())) {
            const auto answer = MessageBoxes::show(
                this,
                QStringLiteral("Do you want to save the changes you made to %1?").arg(caption()),
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                QStringLiteral("Stampel"));
            if (answer != QMessageBox::Yes) {
                globals().SettingsChanged = false;
            } else if (main && main->hasCurrentSettingsFile()) {
                main->saveprofilesettings(globals().CurrentSettingsFile);
                globals().SettingsChanged = false;
            } else {
                SaveFileParams p = settingsSaveAsParams(this);
                const bool chosen = clsFileOpenSave::instance().VBGetSaveFileName(p);
                globals().CurrentSettingsFile = p.FileName;
                // Cancelled: nothing saved, the edits still count as unsaved,
                // and the caption stays as it was.
                if (!chosen || globals().CurrentSettingsFile.isEmpty())
                    return;
                if (main)
                    main->saveprofilesettings(globals().CurrentSettingsFile);
                globals().SettingsChanged = false;
            }
        }
    } catch (const Failure& f) {
        // The window closes all the same; the failure is not lost.
        AddToHistory(IconError, entry::error(nowTimestamp(), ctx::SavingSettings, f.error));
        return;
    }
    if (main)
        main->setWindowTitle(QStringLiteral("Stampel"));
}

void frmDocument::cmdInput_Click()
{
    try {
        OpenFileParams p;
        p.FileName = QString();
        p.FileTitle = QString();
        p.FileMustExist = true;
        p.MultiSelect = false;
        p.ReadOnly = false;
        p.HideReadOnly = true;
        p.Filter = QStringLiteral("All Files (*.*)|*.*");
        p.FilterIndex = 1;
        p.DlgTitle = QStringLiteral("Select File to Rename");
        p.owner = this;
        clsFileOpenSave::instance().VBGetOpenFileName(p);
        if (!p.FileName.isEmpty())
            Text1->setText(QDir::toNativeSeparators(p.FileName));
    } catch (const Failure& f) {
        AddToHistory(IconError, entry::error(nowTimestamp(), ctx::InputBrowse, f.error));
    } catch (const std::exception& e) {
        AddToHistory(IconError, entry::error(nowTimestamp(), ctx::InputBrowse, Error{51, e.what()}));
    }
}

}  // namespace stampel
