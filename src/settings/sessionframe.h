#pragma once
// What the settings file reader and writer and the File commands ask of the
// window that holds the session windows. The main window answers; the
// settings code never includes it.

#include <QList>
#include <QString>

#include <vector>

class QWidget;

namespace stampel {

class frmDocument;

class SessionFrame {
public:
    // The session windows in the order in which they were opened.
    virtual QList<frmDocument*> sessionWindows() const = 0;
    virtual frmDocument* activeSession() const = 0;
    // Opens one new, empty, numbered session window and returns it.
    virtual frmDocument* NewSessionWindow() = 0;
    // Closes one session window; its closing step runs (and may ask to save).
    virtual void closeSessionWindow(frmDocument* doc) = 0;
    // DocumentCount back to 0: the next window opened is number 1.
    virtual void resetDocumentCount() = 0;
    // AutoActivateFlags, which the reader fills.
    virtual std::vector<int>& autoActivateFlags() = 0;
    // 0 normal, 1 minimised, 2 maximised.
    virtual int windowStateCode() const = 0;
    virtual void setWindowStateCode(int state) = 0;
    virtual QString mainCaption() const = 0;
    virtual void setMainCaption(const QString& caption) = 0;
    // The window the file dialogs belong to.
    virtual QWidget* dialogOwner() = 0;
    // A load was stopped halfway, the program being told to end: the open
    // session windows hold only part of a set and are not to be saved as one.
    virtual void setSessionsIncomplete() = 0;

protected:
    ~SessionFrame() = default;
};

}  // namespace stampel
