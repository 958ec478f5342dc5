// Start-up loading: the sessions of the command line's settings file, or of
// the default one, come back, and those that were active are activated again.

#include "app/frmMain.h"
#include "base/appglobals.h"
#include "session/frmDocument.h"

namespace stampel {

void frmMain::startupLoading(const QString& commandLine)
{
    AutoActivateFlags.assign(2, 0);
    getprofilesettings(commandLine);
    // The windows are counted once; window k is examined against slot k.
    const QList<frmDocument*> docs = sessionWindows();
    for (qsizetype k = 1; k <= docs.size(); ++k) {
        const auto slot = static_cast<std::size_t>(k);
        if (slot < AutoActivateFlags.size() && AutoActivateFlags[slot] == 1)
            docs[k - 1]->cmdActivate_Click();
    }
    // The activations marked the settings as changed; a fresh start has no edits.
    globals().SettingsChanged = false;
}

}  // namespace stampel
