// Commands of the main window that reach other windows: the File commands on
// settings files, the log file, the About box, help, and the tray icon with
// its menu.

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>

#include "app/desktop/trayicon.h"
#include "app/mainwindow/frmMain.h"
#include "app/mainwindow/helpwindow.h"
#include "dialogs/clsFileOpenSave.h"
#include "dialogs/frmAbout.h"
#include "dialogs/messagebox.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "history/reported.h"
#include "settings/filecommands.h"

namespace stampel {

bool frmMain::hasCurrentSettingsFile() const
{
    return filecommands::hasCurrentSettingsFile(*this);
}

void frmMain::mnuFileOpen_Click()
{
    filecommands::open(*this);
}

void frmMain::mnuFileClose_Click()
{
    filecommands::close(*this);
}

void frmMain::mnuFileSave_Click()
{
    filecommands::save(*this);
}

void frmMain::mnuFileSaveAs_Click()
{
    filecommands::saveAs(*this);
}

void frmMain::mnuSaveLog_Click()
{
    // The pane is the program's only log: it can be saved with or without
    // session windows.
    runReported(ctx::SavingLogFile, [&] {
        SaveFileParams p;
        p.FileName = QString();
        p.FileTitle = QString();
        p.OverWritePrompt = true;
        p.Filter = tr("Log Files(*.Log)|*.Log");
        p.FilterIndex = 1;
        p.DlgTitle = tr("Save Stampel Log File");
        p.DefaultExt = QStringLiteral("log");
        p.owner = this;
        if (!clsFileOpenSave::instance().VBGetSaveFileName(p) || p.FileName.isEmpty())
            return;
        rtbHistory->SaveFile(p.FileName);
    });
}

void frmMain::mnuHelpContents_Click()
{
    // A help file that cannot be shown is no error of the program's.
    HelpWindow::showHelpContents(this);
}

void frmMain::mnuHelpSearchForHelpOn_Click()
{
    HelpWindow::showHelpSearch(this);
}

void frmMain::mnuHelpAbout_Click()
{
    frmAbout::showAbout(this);
}

namespace {

// What the main window does on the desktop's behalf, for a look from the
// outside: QT_LOGGING_RULES="stampel.window.info=true".
Q_LOGGING_CATEGORY(lcWindow, "stampel.window", QtWarningMsg)

// The modal box the program waits on, if any: on top of the modal stack.
QWidget* waitingBox()
{
    return QApplication::activeModalWidget();
}

}  // namespace

bool frmMain::isMinimisedToTray() const
{
    if (windowState() & Qt::WindowMinimized)
        return true;
    // A window manager may minimise a modal box alone; the main window then
    // waits on a box nobody sees, and only the icon can bring it back.
    const QWidget* box = waitingBox();
    return box && (box->windowState() & Qt::WindowMinimized);
}

void frmMain::restoreFromTray()
{
    if ((windowState() & Qt::WindowMinimized) || isHidden()) {
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        show();
    }
    // The box the program waits on comes back with it, on top.
    if (QWidget* box = waitingBox()) {
        box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
        box->show();
        box->raise();
        box->activateWindow();
    }
}

void frmMain::trayDoubleClicked()
{
    // The icon acts only while the main window is out of sight.
    if (!isMinimisedToTray() && isVisible())
        return;
    runReported(ctx::MouseMove, [&] {
        restoreFromTray();
        if (!waitingBox()) {
            raise();
            activateWindow();
        }
    });
}

void frmMain::hideToTray()
{
    // A box the program waits on is what the click is about: it comes to the
    // front, and the windows stay.
    if (QWidget* box = waitingBox()) {
        box->raise();
        box->activateWindow();
        return;
    }
    setWindowStateCode(1);
}

void frmMain::bringToFront(const QString& activationToken)
{
    if (closing_)
        return;
    // On Wayland only a window that shows the compositor's token for the
    // click that asked for it may come to the front. The token goes where the
    // desktop's own launchers put it, XDG_ACTIVATION_TOKEN, which Qt's Wayland
    // plugin of later Qt versions reads when it is asked to activate a window
    // (the one of Qt 6.4 does not: there the compositor decides, and may only
    // mark the window as wanting attention).
    if (!activationToken.isEmpty()) {
        qCInfo(lcWindow) << "to the front with the activation token" << activationToken;
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    }
    // Out of the tray too; a dialog the program waits on comes with it.
    if (isMinimisedToTray() || !isVisible())
        restoreFromTray();
    if (!waitingBox()) {
        raise();
        activateWindow();
    }
}

void frmMain::trayContextRequested(const QPoint& at)
{
    if (!isMinimisedToTray())
        return;
    runReported(ctx::MouseMove, [&] {
        // Leaving the program under a box that waits for an answer would pull
        // the windows away from under it: the box is answered first.
        if (auto* exitItem = mnuPopup->findChild<QAction*>(QStringLiteral("mnuPopupExit")))
            exitItem->setEnabled(!waitingBox());
        mnuPopup->popup(at, mnuPopup->defaultAction());
    });
}

void frmMain::mnuOpen_Click()
{
    if (isMinimisedToTray()) {
        restoreFromTray();
        return;
    }
    raise();
    activateWindow();
}

void frmMain::mnuAbout_Click()
{
    frmAbout::showFromTray();
}

void frmMain::mnuPopupExit_Click()
{
    close();
}

}  // namespace stampel
