/*
 * Builds the Save As dialog parameters for settings files, proposing the current settings file and
 * asking before it overwrites one.
 */
#include "session/settingssaveas.h"

#include <QCoreApplication>

#include "base/appglobals.h"

namespace stampel {

SaveFileParams settingsSaveAsParams(QWidget* owner)
{
    SaveFileParams p;
    p.FileName = globals().CurrentSettingsFile;
    p.FileTitle = QString();
    p.OverWritePrompt = true;
    // The filter is one description|pattern pair, translated in the FileCommands context, so a
    // translation has to keep the |*.stj part.
    p.Filter = QCoreApplication::translate("stampel::FileCommands", "Settings (*.stj)|*.stj");
    p.FilterIndex = 1;
    p.InitDir = QString();
    p.DlgTitle = QCoreApplication::translate("stampel::FileCommands", "Save your settings");
    p.DefaultExt = QStringLiteral("Stj");
    p.owner = owner;
    p.Flags = 0;
    return p;
}

}  // namespace stampel
