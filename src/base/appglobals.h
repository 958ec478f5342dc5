#pragma once
// The two application-wide values of the sessions, alive for the whole run.

#include <QString>

namespace stampel {

struct AppGlobals {
    // True when some session's settings were edited since the last load or save.
    bool SettingsChanged = false;
    // The current settings file, empty when none is named.
    QString CurrentSettingsFile;
};

AppGlobals& globals();

}  // namespace stampel
