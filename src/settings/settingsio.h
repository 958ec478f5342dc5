#pragma once
// Where the default settings file lives.

#include <QString>

#include "dialogs/clsFileOpenSave.h"

namespace stampel {

// "default.stj" beside the program when that folder is writable, otherwise in
// the per-user application data folder.
QString defaultSettingsFile();
QString defaultSettingsDirectory();
// The Save As dialog of settings files, proposing CurrentSettingsFile.
SaveFileParams settingsSaveAsParams(QWidget* owner);

// Tests keep the default file in a folder of their own.
void setDefaultSettingsDirectory(const QString& dir);

}  // namespace stampel
