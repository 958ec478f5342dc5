#include "session/frmDocument.h"

namespace stampel {

void frmDocument::Form_Unload()
{
}

void frmDocument::cmdInput_Click()
{
}

}  // namespace stampel
