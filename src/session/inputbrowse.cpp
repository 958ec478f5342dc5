// The input file browse of a session window.

#include <QDir>

#include "base/seams.h"
#include "dialogs/clsFileOpenSave.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "history/reported.h"
#include "session/frmDocument.h"

namespace stampel {

// Text1-> makes the window's controls first if they are not made yet, through Control::get.
void frmDocument::cmdInput_Click()
{
    runReported(ctx::InputBrowse, [&] {
        OpenFileParams p;
        // FileName starts empty, so an empty FileName after the dialog returns means no file was
        // chosen, and Text1 keeps its text.
        p.FileName = QString();
        p.FileTitle = QString();
        p.FileMustExist = true;
        p.MultiSelect = false;
        p.ReadOnly = false;
        p.HideReadOnly = true;
        p.Filter = tr("All Files (*.*)|*.*");
        p.FilterIndex = 1;
        p.DlgTitle = tr("Select File to Rename");
        p.owner = this;
        clsFileOpenSave::instance().VBGetOpenFileName(p);
        // The chosen path is shown with the platform's own separators.
        if (!p.FileName.isEmpty())
            Text1->setText(QDir::toNativeSeparators(p.FileName));
    });
}

}  // namespace stampel
