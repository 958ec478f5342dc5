#include "app/frmMain.h"
#include "session/frmDocument.h"

namespace stampel {

void frmMain::saveprofilesettings(const QString&) {}

void frmMain::getprofilesettings(const QString&)
{
    for (frmDocument* d : sessionWindows()) {
        d->parentWidget()->close();
        delete d->parentWidget();
    }
    NewSessionWindow();
}

void frmMain::mnuFileOpen_Click() {}
void frmMain::mnuFileClose_Click() {}
void frmMain::mnuFileSave_Click() {}
void frmMain::mnuFileSaveAs_Click() {}

}  // namespace stampel
