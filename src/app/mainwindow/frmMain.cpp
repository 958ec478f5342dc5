#include "app/mainwindow/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/desktop/failurewatch.h"
#include "app/desktop/trayicon.h"
#include "app/mainwindow/imagelist.h"
#include "app/mainwindow/placement.h"
#include "app/mainwindow/sessionslist.h"
#include "app/mainwindow/workspace.h"
#include "base/appglobals.h"
#include "base/ending.h"
#include "base/qtstrings.h"
#include "base/seams.h"
#include "base/twips.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "history/reported.h"
#include "session/frmDocument.h"
#include "session/nextruntext.h"
#include "session/undocommand.h"
#include "settings/settingsio.h"

namespace stampel {

namespace {

frmMain* g_main = nullptr;

// To the nearest pixel, halves away from zero on both sides: a window on a
// screen left of the primary comes back where it was stored.
constexpr int px(double twips)
{
    return twips < 0 ? -static_cast<int>(-twips / kTwipsPerPixel + 0.5)
                     : static_cast<int>(twips / kTwipsPerPixel + 0.5);
}

}  // namespace

QSettings frmMain::placementStore()
{
    return WindowPlacement::store();
}

frmMain* mainForm()
{
    return g_main;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    g_main = this;
    setSessionHost(this);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Stampel"));
    setWindowIcon(applicationIcon());
    setGeometry(px(465), px(825), px(8325), px(5865));

    imlToolbarIcons = new ImageList(this);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mdiArea = new Workspace(central);
    mdiArea->setAccessibleName(tr("Session windows"));
    // View > Sessions shows the sessions list beside the workspace.
    workspaceSplit_ = new QSplitter(Qt::Horizontal, central);
    workspaceSplit_->setObjectName(QStringLiteral("workspaceSplit"));
    workspaceSplit_->setChildrenCollapsible(false);
    workspaceSplit_->addWidget(mdiArea);
    workspaceSplit_->setStretchFactor(0, 3);
    layout->addWidget(workspaceSplit_, 1);

    // Picture1 hosts the history pane along the bottom edge.
    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->installEventFilter(this);
    layout->addWidget(Picture1);
    rtbHistory = new HistoryPane([this](int index) { return imlToolbarIcons->picture(index); }, Picture1);
    // 1335 twips held five history lines in the font the window was drawn
    // for; in a larger desktop font it grows to hold them still.
    Picture1->setFixedHeight(std::max(px(1335), rtbHistory->heightForEntries(5) + px(75)));
    setHistoryPane(rtbHistory);
    // An entry that reports a rename offers its undo; the sessions then look
    // at the disk again.
    rtbHistory->setEntryMenuHook([this](const QString& tag, QMenu* menu) {
        return historyEntryActions(tag, menu, this, [this] {
            for (frmDocument* doc : sessionWindows())
                doc->lookAgain();
        });
    });
    setCentralWidget(central);

    createMenus();
    createToolBar();
    createStatusBar();
    tbToolBar->installEventFilter(this);
    sbStatusBar->installEventFilter(this);

    tray = new TrayIcon(this);
    connect(tray, &TrayIcon::showRequested, this, &frmMain::trayDoubleClicked);
    connect(tray, &TrayIcon::hideRequested, this, &frmMain::hideToTray);
    connect(tray, &TrayIcon::contextRequested, this, &frmMain::trayContextRequested);
    failures = new FailureWatch(tray->icon(), this, this);
    connect(failures, &FailureWatch::changed, this, &frmMain::updateTitle);
    connect(failures, &FailureWatch::notificationClicked, this, &frmMain::bringToFront);
}

namespace {

// Keeps the end of each child from the object it is installed on.
class NotToldOfEnds final : public QObject {
protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        return event->type() == QEvent::ChildRemoved;
    }
};

}  // namespace

frmMain::~frmMain()
{
    // Session windows still open go first, while the sessions list and the
    // failure watch that hear of their end are still there; so do those
    // closed but not yet deleted, which the workspace no longer lists.
    // Each goes without looking through every window left: with no menu bar
    // its frame has no title to give it, and the workspace, which is going
    // too, is not told of each end to rearrange what is left.
    delete menuWidget();
    NotToldOfEnds notTold;
    mdiArea->viewport()->installEventFilter(&notTold);
    const QObjectList children = mdiArea->viewport()->children();
    for (QObject* child : children) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(child))
            delete sub;
    }
    mdiArea->viewport()->removeEventFilter(&notTold);
    if (g_main == this)
        g_main = nullptr;
    if (sessionHost() == this)
        setSessionHost(nullptr);
}

void frmMain::reportError(const char* context, const Error& e)
{
    AddToHistory(IconError, entry::error(nowTimestamp(), context, e));
}

void frmMain::Form_Load(const QString& commandLine)
{
    Placement placement;
    runReported(ctx::LoadingProgram, [&] {
        AddToHistory(IconInfo, entry::programStarted(nowTimestamp()));
        DocumentCount = 0;
        tray->add();
        try {
            placement = WindowPlacement::read();
        } catch (const Failure& f) {
            // A broken stored placement is reported, and the window opens at
            // the default place. Stopping here would leave the sessions
            // unread, and the exit saving would then write an empty set over
            // the default settings file.
            reportError(ctx::LoadingProgram, f.error);
            placement = Placement{};
        }
        WindowPlacement::apply(*this, placement);
        showSessionsList(WindowPlacement::readSessionsListShown());
        startupLoading(commandLine);
    });
    if (!placement.sizeStored)
        fitFirstStartSize();
}

void frmMain::fitFirstStartSize()
{
    // The designed size was drawn for a smaller font: in most desktop fonts a
    // session window would not fit whole. The first start makes room for the
    // first session window and for the next one a cascade step on, so that
    // File New shows it whole too.
    const QList<frmDocument*> docs = sessionWindows();
    if (docs.isEmpty())
        return;
    const auto* sub = qobject_cast<const QMdiSubWindow*>(docs.first()->parentWidget());
    const int step = sub ? cascadeStep(sub) : 0;
    const QSize workspace = docs.first()->designSize() + QSize(step, step);
    // Everything around the workspace stacks above and below it: the menu bar,
    // the toolbar, the history pane and the status bar.
    const int around = sizeHint().height() - mdiArea->sizeHint().height();
    const int frame = 2 * mdiArea->frameWidth();
    WindowPlacement::fitFirstStart(*this,
                                   QSize(workspace.width() + frame, workspace.height() + frame + around));
}

frmDocument* frmMain::NewSessionWindow()
{
    ++DocumentCount;
    auto* doc = new frmDocument;
    mdiArea->addSessionWindow(doc);
    // Named once it is in place: the frame measures its title afresh at every
    // step of placing it, where an untitled window costs nothing.
    doc->setCaption(QStringLiteral("File Stampel %1").arg(DocumentCount));
    watchSession(doc);
    return doc;
}

QList<frmDocument*> frmMain::sessionWindows() const
{
    return mdiArea->sessionWindows();
}

frmDocument* frmMain::activeSession() const
{
    return mdiArea->activeSession();
}

void frmMain::closeSessionWindow(frmDocument* doc)
{
    Workspace::closeSessionWindow(doc);
}

bool frmMain::saveprofilesettings(const QString& path)
{
    return saveSessions(*this, path);
}

LoadResult frmMain::getprofilesettings(const QString& path)
{
    return loadSessions(*this, path);
}

void frmMain::closeSessionWindows(const QList<frmDocument*>& order)
{
    // A closing step asks only while there are unsaved edits, and only when
    // someone is there to answer.
    mdiArea->closeSessionWindows(order, [this] { return mayAskWhileClosing(); });
}

bool frmMain::mayAskWhileClosing() const
{
    return globals().SettingsChanged && !unattended_;
}

void frmMain::beginSessionBatch()
{
    mdiArea->beginBatch();
}

void frmMain::endSessionBatch()
{
    mdiArea->endBatch();
}

void frmMain::setVisible(bool visible)
{
    Workspace::HeldActivation held;
    if (visible && !isVisible())
        held = mdiArea->holdActivation();
    QMainWindow::setVisible(visible);
    mdiArea->releaseActivation(held);
}

int frmMain::windowStateCode() const
{
    if (windowState() & Qt::WindowMinimized)
        return 1;
    if (windowState() & Qt::WindowMaximized)
        return 2;
    return 0;
}

void frmMain::setWindowStateCode(int state)
{
    switch (state) {
    case 1:
        setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        break;
    case 2:
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
    if (state == 1 && TrayIcon::available())
        hide();
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Minimised means hidden in the tray, when there is a tray to come back from.
        if ((windowState() & Qt::WindowMinimized) && TrayIcon::available() && !closing_)
            QTimer::singleShot(0, this, [this] {
                if (windowState() & Qt::WindowMinimized)
                    hide();
            });
        layoutHistoryPane();
    }
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutHistoryPane();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1 && event->type() == QEvent::Resize)
        layoutHistoryPane();
    // However a bar came to be shown or hidden (Qt's own toolbar menu is one
    // way), the check mark of its View item follows.
    if ((watched == tbToolBar || watched == sbStatusBar) &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        const QString item = QLatin1String(watched == tbToolBar ? "mnuViewToolbar" : "mnuViewStatusBar");
        if (auto* a = findChild<QAction*>(item))
            a->setChecked(event->type() == QEvent::ShowToParent);
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::layoutHistoryPane()
{
    // Left 0, top 0; as wide as the window less 200 twips, as high as
    // Picture1 less 75 twips.
    const int width = std::max(frameGeometry().width() - px(200), 0);
    const int height = std::max(Picture1->height() - px(75), 0);
    rtbHistory->setGeometry(0, 0, width, height);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    closing_ = true;
    // The closing step: the sessions go to the default settings file first,
    // then every session window closes (and may ask to save). A load that was
    // stopped halfway left only part of a file's sessions open: written over
    // the default file they would replace the whole set, so nothing is written.
    if (!sessionsIncomplete_)
        saveprofilesettings(QString());
    // The active window first (its closing step asks about unsaved edits,
    // naming it), then the others in the order in which the frame would
    // activate them: the next one opened, round to the first. With none
    // active, the newest first.
    QList<frmDocument*> docs = sessionWindows();
    const qsizetype active = docs.indexOf(activeSession());
    if (active < 0)
        std::reverse(docs.begin(), docs.end());
    else
        std::rotate(docs.begin(), docs.begin() + active, docs.end());
    // The program ends with this window: the windows closed unseen go with it.
    mdiArea->closeSessionWindows(
        docs, [this] { return mayAskWhileClosing(); }, Workspace::Unseen::GoWithTheMainWindow);
    Form_Unload();
    // The program ends with this window, and its menu bar goes first: each
    // frame left would otherwise, as the window hides and again as it goes,
    // look through every window left for the title to give the menu bar.
    delete menuWidget();
    // Nor is the workspace told that the active window turns inactive as this
    // one hides: it would restack every window.
    if (QMdiSubWindow* active = mdiArea->activeSubWindow())
        active->blockSignals(true);
    event->accept();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void frmMain::closeUnattended()
{
    unattended_ = true;
    noteEndRequested();
    if (modalDepth() > 0) {
        // Inside a dialog's own loop: closing now would delete the session
        // windows, and with them the dialog, under that loop. The dialogs
        // close as cancelled, the work that opened them stops, and the
        // closing steps follow once the last loop has returned.
        endModalDialogs();
        afterModalDialogs(this, [this] { close(); });
        return;
    }
    close();
}

void frmMain::Form_Unload()
{
    // A minimised window keeps the placement stored at an earlier exit. The
    // place is the frame's corner and the size the window's own, as move() and
    // resize() take them back: storing the frame's size would make the window
    // grow by its decoration at every start.
    if (!(windowState() & Qt::WindowMinimized))
        WindowPlacement::write(pos(), size());
    tray->remove();
}

void frmMain::createStatusBar()
{
    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    auto* ready = new QLabel(tr("Ready"), sbStatusBar);
    ready->setObjectName(QStringLiteral("sbPanel1"));
    ready->setMinimumWidth(px(4320));
    statusDate_ = new QLabel(sbStatusBar);
    statusDate_->setObjectName(QStringLiteral("sbPanel2"));
    statusDate_->setAlignment(Qt::AlignCenter);
    statusTime_ = new QLabel(sbStatusBar);
    statusTime_->setObjectName(QStringLiteral("sbPanel3"));
    statusTime_->setAlignment(Qt::AlignCenter);
    sbStatusBar->addWidget(ready, 1);
    sbStatusBar->addPermanentWidget(statusDate_);
    sbStatusBar->addPermanentWidget(statusTime_);
    setStatusBar(sbStatusBar);

    statusClock_ = new QTimer(this);
    statusClock_->setObjectName(QStringLiteral("sbClock"));
    statusClock_->setSingleShot(true);
    statusClock_->setTimerType(Qt::PreciseTimer);
    connect(statusClock_, &QTimer::timeout, this, &frmMain::updateStatusClock);
    updateStatusClock();
}

void frmMain::updateStatusClock()
{
    // The clock panels change their text every minute. Of a fixed size, a
    // panel repaints itself alone; else each new text would lay out the
    // whole window again. A panel is measured only when its text grows
    // longer (measuring a text costs as much as painting it), and widens
    // when the text needs it, never narrows.
    auto showText = [](QLabel* panel, const QString& text) {
        if (text == panel->text())
            return;
        const bool longer = text.size() > panel->text().size() || panel->text().isEmpty();
        panel->setText(text);
        if (!longer)
            return;
        const QSize hint = panel->sizeHint();
        const int width = std::max({hint.width(), px(1440), panel->minimumWidth()});
        if (width != panel->minimumWidth() || hint.height() != panel->minimumHeight())
            panel->setFixedSize(width, hint.height());
    };
    const LocalDateTime now = appClock().now();
    showText(statusDate_, toQ(formatDateTime(now, appLocale().shortDate, appLocale())));
    // Hours and minutes in the user's own form, as every other time in the
    // window: "2:52 PM", "14:52".
    showText(statusTime_, toQ(formatDateTime(now, shortTimePattern(appLocale().longTime), appLocale())));
    // Next as the minute turns: one wake-up a minute, and never a minute shown
    // late. A hidden window (in the tray) has no clock to show, and no reason
    // to wake.
    if (isVisible())
        statusClock_->start((60 - now.second) * 1000 -
                            static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 1000));
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    updateStatusClock();
    if (sessionsListUnsized_)
        QTimer::singleShot(0, this, &frmMain::sizeSessionsList);
}

void frmMain::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    statusClock_->stop();
}

}  // namespace stampel
