// Closing a session window: the offer to save unsaved settings. Saving always
// writes every open session, so the prompt protects the whole set, not only
// the closing window.

#include "base/appglobals.h"
#include "base/ending.h"
#include "base/seams.h"
#include "dialogs/clsFileOpenSave.h"
#include "dialogs/messagebox.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "session/frmDocument.h"
#include "session/sessionhost.h"
#include "session/settingssaveas.h"

namespace stampel {

bool frmDocument::Form_Unload()
{
    SessionHost* host = sessionHost();
    // Told to end while the box or the dialog was open: the answer does not
    // count, and nothing more is done.
    const bool endedBefore = endRequested();
    const auto interrupted = [endedBefore] { return !endedBefore && endRequested(); };
    try {
        // Nobody is there to answer when the program is told to end; the
        // sessions have just gone to the default settings file.
        if (globals().SettingsChanged && !(host && host->isClosingUnattended())) {
            const auto answer = MessageBoxes::show(
                this, tr("Do you want to save the changes you made to %1?").arg(caption()),
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QStringLiteral("Stampel"));
            if (interrupted())
                return false;
            if (answer != QMessageBox::Yes) {
                globals().SettingsChanged = false;
            } else if (host && host->hasCurrentSettingsFile()) {
                // A save that failed leaves the edits unsaved: the next
                // window to close asks again.
                if (host->saveprofilesettings(globals().CurrentSettingsFile))
                    globals().SettingsChanged = false;
            } else {
                SaveFileParams p = settingsSaveAsParams(this);
                const bool chosen = clsFileOpenSave::instance().VBGetSaveFileName(p);
                if (interrupted())
                    return false;
                globals().CurrentSettingsFile = p.FileName;
                // Cancelled: nothing saved, the edits still count as unsaved,
                // and the caption stays as it was.
                if (!chosen || globals().CurrentSettingsFile.isEmpty())
                    return true;
                if (host && host->saveprofilesettings(globals().CurrentSettingsFile))
                    globals().SettingsChanged = false;
            }
        }
    } catch (const Failure& f) {
        // The window closes all the same; the failure is not lost.
        AddToHistory(IconError, entry::error(nowTimestamp(), ctx::SavingSettings, f.error));
        return true;
    }
    if (host)
        host->setMainCaption(QStringLiteral("Stampel"));
    return true;
}

}  // namespace stampel
