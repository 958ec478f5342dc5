// Commands of the main window still to be filled in.
#include "app/frmMain.h"

namespace stampel {

void frmMain::mnuSaveLog_Click() {}
void frmMain::mnuHelpContents_Click() {}
void frmMain::mnuHelpSearchForHelpOn_Click() {}
void frmMain::mnuHelpAbout_Click() {}
void frmMain::trayDoubleClicked() {}
void frmMain::trayContextRequested(const QPoint&) {}
void frmMain::mnuOpen_Click() {}
void frmMain::mnuAbout_Click() {}
void frmMain::mnuPopupExit_Click() { close(); }

}  // namespace stampel
