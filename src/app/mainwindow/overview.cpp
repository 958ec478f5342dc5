// The main window's overview of its session windows: the sessions list beside
// the workspace, the tray icon's tip and alert, and the count of failed
// renames in the title where there is no tray.

#include <QMdiSubWindow>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

#include "app/desktop/failurewatch.h"
#include "app/mainwindow/frmMain.h"
#include "app/mainwindow/placement.h"
#include "app/mainwindow/sessionslist.h"
#include "app/mainwindow/workspace.h"
#include "session/frmDocument.h"

namespace stampel {

void frmMain::watchSession(frmDocument* doc)
{
    connect(doc, &frmDocument::statusChanged, this, [this, doc] { sessionStatusChanged(doc); });
    // Heard when the event loop next runs: a failure or a catch-up while the
    // sessions load at start-up comes before the main window shows, and is
    // then in plain sight in the history pane, not out of sight in the tray.
    connect(doc, &frmDocument::renameReported, failures, &FailureWatch::report, Qt::QueuedConnection);
    // Only the address is used here: the window is on its way out.
    connect(doc, &QObject::destroyed, this, [this, doc] {
        if (sessionsList_)
            sessionsList_->removeSession(doc);
        failures->sessionRemoved(doc);
    });
    sessionStatusChanged(doc);
}

SessionsList* frmMain::sessionsList()
{
    if (!sessionsList_) {
        // Hidden before it joins the split, which would otherwise show it.
        sessionsList_ = new SessionsList(workspaceSplit_);
        sessionsList_->hide();
        workspaceSplit_->addWidget(sessionsList_);
        workspaceSplit_->setStretchFactor(1, 2);
        connect(sessionsList_, &SessionsList::sessionChosen, this, &frmMain::showSession);
        // A row for each session window open, in the order they were opened.
        for (frmDocument* doc : sessionWindows())
            sessionsList_->showStatus(doc, doc->status());
    }
    return sessionsList_;
}

void frmMain::sessionStatusChanged(frmDocument* doc)
{
    const SessionStatus status = doc->status();
    if (sessionsList_)
        sessionsList_->showStatus(doc, status);
    failures->sessionChanged(doc, status);
}

void frmMain::setMainCaption(const QString& caption)
{
    caption_ = caption;
    updateTitle();
}

void frmMain::updateTitle()
{
    setWindowTitle(caption_ + failures->titleSuffix());
}

void frmMain::showSessionsList(bool shown)
{
    if (auto* a = findChild<QAction*>(QStringLiteral("mnuViewSessions")))
        a->setChecked(shown);
    if (!shown && !sessionsList_)
        return;
    SessionsList* list = sessionsList();
    const bool wasHidden = list->isHidden();
    list->setVisible(shown);
    if (shown && wasHidden) {
        sessionsListUnsized_ = true;
        QTimer::singleShot(0, this, &frmMain::sizeSessionsList);
    }
}

void frmMain::sizeSessionsList()
{
    QSplitter* split = workspaceSplit_;
    if (!sessionsListUnsized_ || !sessionsList_ || sessionsList_->isHidden())
        return;
    // Hidden in the tray, the window has no size to share yet: it is shared
    // when the window shows.
    if (!isVisible())
        return;
    sessionsListUnsized_ = false;
    // The list takes the room its columns need, up to what leaves the
    // workspace room for its session windows (two fifths of the width at
    // least) and never more than three fifths.
    const int total = split->width();
    // Room for the session windows where they are: the cascade's right edge.
    int workspace = 0;
    for (const QMdiSubWindow* w : mdiArea->subWindowList()) {
        if (!w->isMinimized() && !w->isMaximized())
            workspace = std::max(workspace, w->geometry().right() + 1 + cascadeStep(w));
    }
    const int room = std::max(total * 2 / 5, total - workspace);
    const int list = std::min({sessionsList_->wantedWidth(), room, total * 3 / 5});
    split->setSizes({total - list, list});
}

void frmMain::mnuViewSessions_Click()
{
    auto* a = findChild<QAction*>(QStringLiteral("mnuViewSessions"));
    showSessionsList(a->isChecked());
    WindowPlacement::writeSessionsListShown(a->isChecked());
}

void frmMain::showSession(frmDocument* doc)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(doc->parentWidget());
    if (!sub)
        return;
    if (sub->isMinimized())
        sub->showNormal();
    mdiArea->setActiveSubWindow(sub);
    sub->raise();
    doc->setFocus();
}

}  // namespace stampel
