// Start-up loading: the sessions of the command line's settings file, or of
// the default one, come back, and those that were active are activated again.

#include "app/mainwindow/frmMain.h"
#include "base/appglobals.h"
#include "base/ending.h"
#include "session/frmDocument.h"

namespace stampel {

void frmMain::startupLoading(const QString& commandLine)
{
    AutoActivateFlags.assign(2, 0);
    if (getprofilesettings(commandLine) == LoadResult::Stopped)
        return;
    // The windows are counted once; window k is examined against slot k.
    const QList<frmDocument*> docs = sessionWindows();
    QList<frmDocument*> marked;
    for (qsizetype k = 1; k <= docs.size(); ++k) {
        const auto slot = static_cast<std::size_t>(k);
        if (slot < AutoActivateFlags.size() && AutoActivateFlags[slot] == 1)
            marked.append(docs[k - 1]);
    }
    // Until its activation has run, a marked session is saved as active: a
    // program told to end before it got there brings it back active next time.
    for (frmDocument* doc : marked)
        doc->setActivationPending(true);
    for (frmDocument* doc : marked) {
        if (endRequested())
            break;
        // What the session missed while the program was not running, before
        // its activation catches up today's.
        doc->reportMissedSinceLastRun();
        doc->setActivationPending(false);
        doc->cmdActivate_Click();
    }
    // The activations marked the settings as changed; a fresh start has no edits.
    globals().SettingsChanged = false;
}

}  // namespace stampel
