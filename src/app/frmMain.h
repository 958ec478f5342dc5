#pragma once
// The main window: a multiple-document frame holding the session windows,
// with a toolbar, the history pane along the bottom and a status bar.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <vector>

#include "core/error.h"

namespace stampel {

class HistoryPane;
class ImageList;
class TrayIcon;
class frmDocument;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The load step: start entry, tray icon, stored placement, then the
    // settings file named by `commandLine` (empty: the default file) and the
    // activation of the sessions it marks.
    void Form_Load(const QString& commandLine);

    // Opens one new, empty, numbered session window and returns it.
    frmDocument* NewSessionWindow();

    // The session windows in the order in which they were opened.
    QList<frmDocument*> sessionWindows() const;
    frmDocument* activeSession() const;
    // Closes one session window; its closing step runs (and may ask to save).
    void closeSessionWindow(frmDocument* doc);
    // Closes session windows in the given order as long as a closing step
    // may ask about unsaved edits; once none can, the rest close with the
    // active one last, so that no other is activated in its place each time.
    void closeSessionWindows(const QList<frmDocument*>& order);

    // Many session windows opened at once (a settings file). While a batch is
    // open, a new session window is shown disabled, so that showing it
    // neither activates it nor makes the frame deactivate and restack every
    // other (time that grows with the square of their number); the end of the
    // batch enables them and activates the newest, as opening them one by one
    // leaves it. Batches nest.
    class SessionBatch {
    public:
        explicit SessionBatch(frmMain& main);
        ~SessionBatch();
        SessionBatch(const SessionBatch&) = delete;
        SessionBatch& operator=(const SessionBatch&) = delete;

    private:
        frmMain& main_;
    };
    // A settings file is current: named in the caption and in CurrentSettingsFile.
    bool hasCurrentSettingsFile() const;

    // Settings files: writes all open sessions / replaces them by a file's.
    void saveprofilesettings(const QString& path);
    void getprofilesettings(const QString& path);

    // 0 normal, 1 minimised, 2 maximised.
    int windowStateCode() const;
    void setWindowStateCode(int state);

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
    // Tray icon and its menu.
    void trayDoubleClicked();
    void trayContextRequested(const QPoint& at);
    void mnuOpen_Click();
    void mnuAbout_Click();
    void mnuPopupExit_Click();
    bool isMinimisedToTray() const;
    void restoreFromTray();

    // Closes the program with nobody to answer questions (SIGTERM, the end of
    // the desktop session): the sessions go to the default file as always, but
    // closing session windows ask nothing.
    void closeUnattended();
    bool isClosingUnattended() const { return unattended_; }

    // Writes an error entry: timestamp, context, number and description.
    void reportError(const char* context, const Error& e);

    int DocumentCount = 0;
    std::vector<int> AutoActivateFlags;

    QMdiArea* mdiArea;
    QToolBar* tbToolBar;
    QWidget* Picture1;
    HistoryPane* rtbHistory;
    QStatusBar* sbStatusBar;
    ImageList* imlToolbarIcons;
    TrayIcon* tray;
    QMenu* mnuPopup = nullptr;

    // The per-user placement store: defaults and round trip, in twips.
    struct Placement {
        double left = 1000, top = 1000, width = 8000, height = 6500;
    };
    // The per-user store: application "Stampel", group "Settings".
    static QSettings placementStore();
    static Placement readPlacement();  // throws Failure for a value that is no number
    static void storePlacement(const QRect& frameInPixels);

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void updateStatusClock();
    void layoutHistoryPane();
    void applyPlacement(const Placement& p);
    void startupLoading(const QString& commandLine);
    void Form_Unload();

    QLabel* statusDate_ = nullptr;
    QLabel* statusTime_ = nullptr;
    QTimer* statusClock_ = nullptr;
    int batchDepth_ = 0;
    QList<QPointer<QMdiSubWindow>> batchWindows_;
    bool closing_ = false;
    bool unattended_ = false;
};

// The one main window of the run.
frmMain* mainForm();

}  // namespace stampel
