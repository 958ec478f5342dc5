#pragma once
// The main window: a multiple-document frame holding the session windows,
// with a toolbar, the history pane along the bottom and a status bar.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <vector>

#include "app/mainwindow/workspace.h"
#include "core/error.h"
#include "session/sessionhost.h"
#include "settings/sessionframe.h"
#include "settings/settingsio.h"

namespace stampel {

class FailureWatch;
class HistoryPane;
class ImageList;
class SessionsList;
class TrayIcon;
class frmDocument;

// The session windows and the settings code reach it only through the
// SessionHost and SessionFrame it implements; they never include it.
class frmMain : public QMainWindow, public SessionHost, public SessionFrame {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The load step: start entry, tray icon, stored placement, then the
    // settings file named by `commandLine` (empty: the default file) and the
    // activation of the sessions it marks.
    void Form_Load(const QString& commandLine);

    // Opens one new, empty, numbered session window and returns it.
    frmDocument* NewSessionWindow() override;

    // The session windows in the order in which they were opened.
    QList<frmDocument*> sessionWindows() const override;
    frmDocument* activeSession() const override;
    // Closes one session window; its closing step runs (and may ask to save).
    void closeSessionWindow(frmDocument* doc) override;
    void closeSessionWindows(const QList<frmDocument*>& order) override;
    void beginSessionBatch() override;
    void endSessionBatch() override;
    // A settings file is current: named in the caption and in CurrentSettingsFile.
    bool hasCurrentSettingsFile() const override;

    // Settings files: writes all open sessions / replaces them by a file's.
    bool saveprofilesettings(const QString& path) override;
    LoadResult getprofilesettings(const QString& path);

    // 0 normal, 1 minimised, 2 maximised.
    int windowStateCode() const override;
    void setWindowStateCode(int state) override;

    // The rest of what the session windows and the settings code ask of it.
    void resetDocumentCount() override { DocumentCount = 0; }
    std::vector<int>& autoActivateFlags() override { return AutoActivateFlags; }
    // The caption as the File commands set and read it; the title shows it
    // with the count of failed renames where there is no tray to show them.
    QString mainCaption() const override { return caption_; }
    void setMainCaption(const QString& caption) override;
    QWidget* dialogOwner() override { return this; }
    void setSessionsIncomplete() override { sessionsIncomplete_ = true; }

    // The command surface.
    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuSaveLog_Click();
    void mnuMapNetwork_Click();
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuHelpContents_Click();
    void mnuHelpSearchForHelpOn_Click();
    void mnuHelpAbout_Click();
    void tbToolBar_ButtonClick(const QString& key);
    // Tray icon and its menu. A double click, or a click while the window is
    // out of sight, brings it back; a click while it is in sight hides it.
    void trayDoubleClicked();
    void hideToTray();
    // A notification was clicked, or a later start asked for the window: out
    // of the tray and to the front, with the activation token the desktop
    // handed over (Wayland; empty elsewhere).
    void bringToFront(const QString& activationToken = QString());
    void trayContextRequested(const QPoint& at);
    void mnuOpen_Click();
    void mnuAbout_Click();
    void mnuPopupExit_Click();
    bool isMinimisedToTray() const;
    void restoreFromTray();
    // View > Sessions, and the sessions list's double-click.
    void mnuViewSessions_Click();
    void showSessionsList(bool shown);
    void showSession(frmDocument* doc);
    // File > Start Stampel when I log in.
    void mnuStartAtLogin_Click();
    // A later start of the program handed over its command line: the main
    // window comes to the front, and a settings file named there is opened
    // as File Open does.
    // `activationToken` is the later start's XDG_ACTIVATION_TOKEN (Wayland).
    void openFromSecondStart(const QString& commandLine, const QString& activationToken = QString());

    // Closes the program with nobody to answer questions (SIGTERM, the end of
    // the desktop session): the sessions go to the default file as always, but
    // closing session windows ask nothing.
    void closeUnattended();
    bool isClosingUnattended() const override { return unattended_; }

    // Writes an error entry: timestamp, context, number and description.
    void reportError(const char* context, const Error& e);

    int DocumentCount = 0;
    std::vector<int> AutoActivateFlags;

    // The session windows' workspace.
    Workspace* mdiArea;
    QToolBar* tbToolBar;
    QWidget* Picture1;
    HistoryPane* rtbHistory;
    QStatusBar* sbStatusBar;
    ImageList* imlToolbarIcons;
    TrayIcon* tray;
    QMenu* mnuPopup = nullptr;
    FailureWatch* failures;
    // View > Sessions, made when first shown or asked for, and until then
    // hidden; a start with the list hidden does not make it.
    SessionsList* sessionsList();

    // The per-user store of the window's placement (see WindowPlacement).
    static QSettings placementStore();

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A closing step may ask (to save): edits are unsaved and someone is there to answer.
    bool mayAskWhileClosing() const;
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void updateStatusClock();
    void layoutHistoryPane();
    void startupLoading(const QString& commandLine);
    void Form_Unload();
    void fitFirstStartSize();
    // The sessions list, the tray icon's tip and alert, and the title follow
    // each session window.
    void watchSession(frmDocument* doc);
    void sessionStatusChanged(frmDocument* doc);
    // Shares the width between the workspace and a sessions list just shown,
    // once the window has its size.
    void sizeSessionsList();
    bool sessionsListUnsized_ = false;
    SessionsList* sessionsList_ = nullptr;
    QSplitter* workspaceSplit_ = nullptr;
    void updateTitle();
    void openPendingFiles();

    QString caption_ = QStringLiteral("Stampel");
    QStringList pendingOpens_;
    bool openRetryPending_ = false;
    QLabel* statusDate_ = nullptr;
    QLabel* statusTime_ = nullptr;
    QTimer* statusClock_ = nullptr;
    bool closing_ = false;
    bool unattended_ = false;
    bool sessionsIncomplete_ = false;
};

// The one main window of the run.
frmMain* mainForm();

}  // namespace stampel
