#pragma once
// What a closing session window asks of the window that holds it. The main
// window answers; the session windows never include it.

#include <QString>

namespace stampel {

class SessionHost {
public:
    // Nobody is there to answer questions: the program is being ended.
    virtual bool isClosingUnattended() const = 0;
    // A settings file is current: named in the caption and in CurrentSettingsFile.
    virtual bool hasCurrentSettingsFile() const = 0;
    // Writes every open session to the settings file at `path`; false when
    // the file could not be written (the failure is in the history pane).
    virtual bool saveprofilesettings(const QString& path) = 0;
    virtual void setMainCaption(const QString& caption) = 0;

protected:
    ~SessionHost() = default;
};

// The host of the run's session windows, or null while there is none; the
// main window registers itself.
SessionHost* sessionHost();
void setSessionHost(SessionHost* host);

}  // namespace stampel
