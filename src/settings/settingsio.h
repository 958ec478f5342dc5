#pragma once
// Where the default settings file lives.

#include <QString>

namespace stampel {

// "default.stj" beside the program when that folder is writable, otherwise in
// the per-user application data folder.
QString defaultSettingsFile();
QString defaultSettingsDirectory();
// Tests keep the default file in a folder of their own.
void setDefaultSettingsDirectory(const QString& dir);

}  // namespace stampel
