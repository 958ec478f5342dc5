#pragma once
// The Save As dialog of settings files, as the close prompt and File Save As
// show it.

#include "dialogs/clsFileOpenSave.h"

namespace stampel {

// Proposes CurrentSettingsFile; `owner` may be null.
SaveFileParams settingsSaveAsParams(QWidget* owner);

}  // namespace stampel
