#include "app/mainwindow/workspace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "app/mainwindow/imagelist.h"
#include "session/frmDocument.h"

namespace stampel {

namespace {

// Where a window waits to be placed: left of and above any workspace.
constexpr int kOutOfSight = -32000;

// A frame in `viewport` stays on top of the others.
bool anyOnTop(const QWidget* viewport)
{
    const QObjectList& children = viewport->children();
    return std::any_of(children.cbegin(), children.cend(), [](const QObject* o) {
        const auto* s = qobject_cast<const QMdiSubWindow*>(o);
        return s && (s->windowFlags() & Qt::WindowStaysOnTopHint);
    });
}

// A session window's frame made while the workspace shows. The workspace
// makes it inside its viewport and then hands it over, which tells the frame
// its parent changed though it did not: Qt's frame then takes the menu bar's
// title afresh, looking through every window the workspace holds, so that
// opening windows took time that grew with the square of their number. That
// first word of a parent is answered as a widget answers it, and the frame's
// flags are set as the frame would have set them.
class SessionFrame final : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange && !handedOver_) {
            handedOver_ = true;
            const bool answered = QWidget::event(event);  // NOLINT(bugprone-parent-virtual-call)
            setWindowFlags(windowFlags());
            return answered;
        }
        return QMdiSubWindow::event(event);
    }

private:
    bool handedOver_ = false;
};

// Gives a frame the stay-on-top hint for a moment, or takes it back. Set
// among the frame's flags the frame's own way, the hint would have the frame
// measure its edges and make its menu's items afresh (8% of what a window
// cost to open), none of which the hint changes: the frame reads it from its
// flags as it raises a window.
void setOnTopHint(QMdiSubWindow* frame, bool onTop)
{
    const Qt::WindowFlags flags = frame->windowFlags();
    frame->overrideWindowFlags(onTop ? flags | Qt::WindowStaysOnTopHint : flags & ~Qt::WindowStaysOnTopHint);
}

// Activated, Qt's frame raises the window above the others, and to find the
// windows that stay on top it looks through its whole list once for each
// window it holds: every activation took time that grew with the square of
// the windows. With no window on top, the window stays on top for the moment
// of its activation, which Qt raises without the search, to the same place;
// heard after the workspace's own, the activation's end takes the hint back.
// A child of the frame, it outlives the frame's own end, in which the frame
// deactivates itself.
class OnTopForActivation final : public QObject {
public:
    explicit OnTopForActivation(QMdiSubWindow* frame) : QObject(frame), frame_(frame)
    {
        connect(frame, &QMdiSubWindow::aboutToActivate, this, &OnTopForActivation::begin);
        connect(frame, &QMdiSubWindow::windowStateChanged, this, &OnTopForActivation::end);
    }

private:
    void begin()
    {
        // This frame among them.
        if (!frame_->parentWidget() || anyOnTop(frame_->parentWidget()))
            return;
        onTop_ = true;
        setOnTopHint(frame_, true);
    }
    void end()
    {
        if (!onTop_)
            return;
        onTop_ = false;
        setOnTopHint(frame_, false);
    }

    QMdiSubWindow* frame_;
    bool onTop_ = false;
};

QMdiSubWindow* frameOf(const frmDocument* doc)
{
    return qobject_cast<QMdiSubWindow*>(doc->parentWidget());
}

// Holds a frame back from being activated, or lets it go: the frame activates
// only an enabled window. Only the frame is marked: disabling it would
// disable each of its controls in turn, each told of it, and Qt makes a
// screen reader's view of every control it tells, a cost that showed in
// opening and closing many windows. Nothing reaches the controls while held.
void holdFrame(QMdiSubWindow* sub, bool held)
{
    sub->setAttribute(Qt::WA_Disabled, held);
    if (held)
        return;
    // A control put into the frame while it was held took its state.
    for (QWidget* child : sub->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isEnabled() && !child->testAttribute(Qt::WA_ForceDisabled))
            child->setEnabled(true);
    }
    sub->update();
}

// Keeps a window's title from its frame: the frame takes the title only when
// it hears of it, as the window tells its event filters.
class TitleHold final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::WindowTitleChange || QObject::eventFilter(watched, event);
    }
};

bool placeable(const QMdiSubWindow* window)
{
    return !window->isMinimized() && !window->isMaximized();
}

}  // namespace

int cascadeStep(const QMdiSubWindow* window)
{
    // A subwindow keeps its title bar in its top contents margin.
    return std::max(window->contentsMargins().top(), 1);
}

QPoint cascadePlace(std::optional<QPoint> previous, QSize inView, int step, QSize workspace)
{
    if (!previous)
        return {0, 0};
    const QPoint next = *previous + QPoint(step, step);
    const bool inside = next.x() >= 0 && next.y() >= 0 && next.x() + inView.width() <= workspace.width() &&
        next.y() + inView.height() <= workspace.height();
    return inside ? next : QPoint(0, 0);
}

void cascadeSessionWindows(QMdiArea* area)
{
    const QSize workspace = area->viewport()->size();
    std::optional<QPoint> previous;
    // Bottom to top: the active window, on top, comes last and stays on top.
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::StackingOrder)) {
        if (window->isMinimized() || window->isHidden())
            continue;
        if (window->isMaximized())
            window->showNormal();
        // Qt's own cascade shrinks each window to its size hint, a bare title
        // bar for a session window; the designed size stands instead.
        if (const auto* doc = qobject_cast<const frmDocument*>(window->widget()))
            window->resize(doc->designSize());
        // The title bar in view, at least the half of it that holds the caption.
        const int step = cascadeStep(window);
        const QPoint place = cascadePlace(previous, QSize(window->width() / 2, step), step, workspace);
        window->move(place);
        window->raise();
        previous = place;
    }
}

Workspace::Workspace(QWidget* parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("mdiArea"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Ctrl+F4 (the desktop's Close keys) closes the session window that holds
    // the focus, as each frame's own Close item would.
    auto* close = new QShortcut(QKeySequence::Close, this);
    close->setObjectName(QStringLiteral("workspaceClose"));
    close->setContext(Qt::WidgetWithChildrenShortcut);
    connect(close, &QShortcut::activated, this, [this] {
        for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                sub->close();
                return;
            }
        }
    });
    connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (auto* doc = sub ? qobject_cast<frmDocument*>(sub->widget()) : nullptr)
            giveAccessKeys(doc);
    });
}

void Workspace::giveAccessKeys(frmDocument* doc)
{
    if (doc == keyed_)
        return;
    if (keyed_)
        keyed_->setAccessKeysLive(false);
    keyed_ = doc;
    doc->setAccessKeysLive(true);
}

void Workspace::setScrollBarsHeld(bool held)
{
    // With no scroll bars to keep, the frame measures nothing as its windows
    // move, show, hide or go; each of those would otherwise measure the rect
    // around all of them.
    if (held) {
        if (heldScrollBars_++ > 0)
            return;
        scrollBarPolicies_ = {horizontalScrollBarPolicy(), verticalScrollBarPolicy()};
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if (--heldScrollBars_ == 0) {
        setHorizontalScrollBarPolicy(scrollBarPolicies_.first);
        setVerticalScrollBarPolicy(scrollBarPolicies_.second);
    }
}

QSize Workspace::sizeHint() const
{
    // As the frame's own: two thirds of the desktop, or more where a window
    // it holds asks for more.
    QSize size(640, 480);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = screen->virtualSize() * 2 / 3;
    return size.expandedTo(windowsHint_);
}

QSize Workspace::minimumSizeHint() const
{
    // While its scroll bars are held off, the frame's own would ask every
    // window for its least size, as it does for a frame that never scrolls.
    if (heldScrollBars_ == 0)
        return QMdiArea::minimumSizeHint();
    const QSize least(style()->pixelMetric(QStyle::PM_MdiSubWindowMinimizedWidth, nullptr, this),
                      style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    return least.expandedTo(QAbstractScrollArea::minimumSizeHint());
}

bool Workspace::noWindowOnTop() const
{
    return !anyOnTop(viewport());
}

QMdiSubWindow* Workspace::addSessionWindow(frmDocument* doc)
{
    // Adding a window, the frame looks through all it holds for windows that
    // stay on top, to put the new one under them, and for each window it
    // holds it walks its whole list again: opening many windows takes time
    // that grows with the cube of their number. A window added as staying on
    // top itself is raised without that search, as the search would have
    // raised it with no window on top; the hint goes at once, leaving the
    // window as any other. Within a batch, no window of the batch stays on
    // top: those before it are looked at once.
    bool noneOnTop = false;
    if (batchDepth_ > 0) {
        if (!batchNoneOnTop_)
            batchNoneOnTop_ = noWindowOnTop();
        noneOnTop = *batchNoneOnTop_;
    } else {
        noneOnTop = noWindowOnTop();
    }
    const Qt::WindowFlags flags = noneOnTop ? Qt::SubWindow | Qt::WindowStaysOnTopHint : Qt::WindowFlags();
    QMdiSubWindow* sub = nullptr;
    if (isVisible()) {
        // A frame of its own, of no size yet: the frame places a window it is
        // given by the least overlap with every window it shows, a search
        // that grows with the cube of their number, and skips that for a
        // window with no size. It is placed here instead.
        sub = new SessionFrame(viewport(), flags);
        sub->resize(0, 0);
        addSubWindow(sub, flags);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWidget(doc);
    } else {
        // Hidden, the workspace leaves the placing to its show step, and it is
        // placed here before that. Given a frame, the workspace looks through
        // every window it holds for it, a search that grew with the square
        // of the windows a settings file opens: it makes this one itself.
        sub = addSubWindow(doc, flags);
    }
    new OnTopForActivation(sub);
    // The frame's Close item closes it with Ctrl+F4; a shortcut of every
    // frame's own would make the program look through all of them whenever
    // one is enabled or shown. The workspace's one shortcut does the same.
    for (QAction* item : sub->systemMenu()->actions()) {
        // Stay on Top, the one item with a check, showed the hint it was made with.
        if (noneOnTop && item->isCheckable())
            item->setChecked(false);
        const QList<QKeySequence> keys = item->shortcuts();
        if (keys.isEmpty())
            continue;
        item->setShortcuts({});
        item->setText(item->text() + QLatin1Char('\t') +
                      keys.constFirst().toString(QKeySequence::NativeText));
    }
    if (noneOnTop)
        setOnTopHint(sub, false);
    sub->setWindowIcon(applicationIcon());
    sub->resize(doc->designSize());
    // Measured while untitled: the frame measures its title afresh for it.
    windowsHint_ = windowsHint_.expandedTo(sub->sizeHint());

    // The workspace has no size of its own before the main window first shows
    // (or while it is hidden in the tray): such windows are placed when it shows.
    if (isVisible()) {
        sub->move(placeAfter(sub, placedBefore(sub)));
    } else {
        unplaced_.append(sub);
        // A titled frame measures its title afresh at each step of its first
        // show, once for each edge it can be pulled by: an eighth to a fifth
        // of what a window cost to open. It hears of its window's title once
        // it has shown.
        if (!titleHold_)
            titleHold_ = new TitleHold(this);
        doc->installEventFilter(titleHold_);
        untitledFrames_.append(doc);
        // Waiting out of the workspace's sight: by its show step the window
        // shows, and a shown window moved from a place in sight has Qt look
        // through every window above it, to see whether it can move the
        // window's picture instead of drawing it afresh. With thousands of
        // windows that took time that grew with the square of their number.
        // Not where it would open maximised (the window before it is), which
        // keeps the place it had as its place to come back to.
        const QMdiSubWindow* current = currentSubWindow();
        if (!current || !current->isMaximized())
            sub->move(kOutOfSight, kOutOfSight);
    }
    if (batchDepth_ > 0) {
        holdFrame(sub, true);
        batchWindows_.append(sub);
    }
    doc->show();
    giveAccessKeys(doc);
    // Each new widget asks to be polished when the event loop next runs. A
    // settings file's windows are all made before it runs, and Qt looks
    // through every request waiting when it posts more to the same widget:
    // polished now, the new window's requests go, and the queue stays short.
    sub->ensurePolished();
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    // The frame's layout asked to be laid out as it was made: laid out now,
    // the window leaves nothing waiting. The request is answered by one of
    // its own and taken back: sent from the queue, it would leave its spent
    // place there until the event loop next runs, and each later look
    // through the queue, here and at every request posted, passes them all.
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(sub, &layout);
    QCoreApplication::removePostedEvents(sub, QEvent::LayoutRequest);
    return sub;
}

QMdiSubWindow* Workspace::placedBefore(const QMdiSubWindow* sub) const
{
    // Newest first: the one before it is nearly always the one.
    const QList<QMdiSubWindow*> created = subWindowList(QMdiArea::CreationOrder);
    qsizetype i = created.lastIndexOf(const_cast<QMdiSubWindow*>(sub));
    if (i < 0)
        i = created.size();
    while (--i >= 0) {
        QMdiSubWindow* other = created.at(i);
        if (placeable(other) && !unplaced_.contains(other))
            return other;
    }
    return nullptr;
}

QPoint Workspace::placeAfter(QMdiSubWindow* sub, QMdiSubWindow* previous) const
{
    return cascadePlace(previous ? std::optional<QPoint>(previous->pos()) : std::nullopt, sub->size(),
                        cascadeStep(sub), viewport()->size());
}

void Workspace::placeWaitingWindows()
{
    const QList<QPointer<QMdiSubWindow>> waiting = std::exchange(unplaced_, {});
    if (waiting.isEmpty())
        return;
    // In creation order, each one step on from the one before it.
    QMdiSubWindow* previous = placedBefore(waiting.constFirst());
    // The workspace may not have its size yet as it shows: a main window
    // shown maximised gets it from the window manager only after it first
    // shows, and the room around the workspace is shared out after its own
    // show step. Placed in the workspace of now, every window would go to
    // the top left; they are placed again as it grows to its size.
    provisional_.clear();
    provisionalSize_ = viewport()->size();
    const bool settling = stillSettling(waiting.constFirst());
    for (const QPointer<QMdiSubWindow>& sub : waiting) {
        if (!sub)
            continue;
        sub->move(placeAfter(sub, previous));
        if (!placeable(sub))
            continue;
        previous = sub;
        if (settling)
            provisional_.append({sub, sub->pos()});
    }
    // A window manager that answers at all does so at once.
    if (!provisional_.isEmpty())
        QTimer::singleShot(3000, this, [this] { provisional_.clear(); });
}

bool Workspace::stillSettling(const QMdiSubWindow* first) const
{
    const QWidget* main = window();
    const QScreen* screen = main->screen();
    const bool maximising = (main->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && screen &&
        (main->frameGeometry().width() < screen->availableSize().width() ||
         main->frameGeometry().height() < screen->availableSize().height());
    const bool unsized = first && !viewport()->rect().contains(first->rect());
    return maximising || unsized;
}

void Workspace::showEvent(QShowEvent* event)
{
    // Before the frame's own show step, which would place the waiting windows
    // by its own rule.
    placeWaitingWindows();
    QMdiArea::showEvent(event);
    // The frames have shown with the workspace.
    titleShownFrames();
}

void Workspace::titleShownFrames()
{
    const QList<QPointer<frmDocument>> untitled = std::exchange(untitledFrames_, {});
    for (const QPointer<frmDocument>& doc : untitled) {
        if (!doc)
            continue;
        doc->removeEventFilter(titleHold_);
        // Told now, as it would have been told when the title changed.
        if (!doc->windowTitle().isEmpty()) {
            QEvent changed(QEvent::WindowTitleChange);
            QCoreApplication::sendEvent(doc, &changed);
        }
    }
}

void Workspace::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    // The workspace grew towards its size: the windows placed before go
    // where they would have gone at this size, unless something has moved
    // them since.
    if (provisional_.isEmpty())
        return;
    const QSize now = viewport()->size();
    if (now.width() > provisionalSize_.width() || now.height() > provisionalSize_.height()) {
        provisionalSize_ = now;
        QMdiSubWindow* previous = nullptr;
        for (auto& [sub, placed] : provisional_) {
            if (!sub || sub->pos() != placed || !placeable(sub))
                continue;
            sub->move(placeAfter(sub, previous));
            placed = sub->pos();
            previous = sub;
        }
    }
    if (!stillSettling(provisional_.constFirst().first))
        provisional_.clear();
}

QList<frmDocument*> Workspace::sessionWindows() const
{
    QList<frmDocument*> out;
    for (QMdiSubWindow* sub : subWindowList(QMdiArea::CreationOrder)) {
        auto* doc = qobject_cast<frmDocument*>(sub->widget());
        if (doc && !doc->isClosed())
            out.append(doc);
    }
    return out;
}

frmDocument* Workspace::activeSession() const
{
    QMdiSubWindow* sub = activeSubWindow();
    if (!sub) {
        // The active child may be unset while the frame itself is not active
        // (hidden in the tray, or offscreen): the current one still counts.
        sub = currentSubWindow();
    }
    auto* doc = sub ? qobject_cast<frmDocument*>(sub->widget()) : nullptr;
    return doc && !doc->isClosed() ? doc : nullptr;
}

void Workspace::closeSessionWindow(frmDocument* doc)
{
    // A window kept open (the program was told to end while it asked
    // whether to save) stays whole for the exit saving.
    if (QMdiSubWindow* sub = frameOf(doc)) {
        if (sub->close())
            delete sub;
    } else if (doc->close()) {
        delete doc;
    }
}

void Workspace::closeUnseen(frmDocument* doc, Unseen unseen)
{
    // The closing step, as closing the window would run it, then the window
    // goes as it stands: hidden first, each of its controls would be told it
    // was hidden, and Qt makes the screen reader's view of each control to
    // tell it so, only to drop it at once.
    QCloseEvent event;
    QCoreApplication::sendEvent(doc, &event);
    if (!event.isAccepted() || unseen == Unseen::GoWithTheMainWindow)
        return;
    if (QMdiSubWindow* sub = frameOf(doc))
        delete sub;
    else
        delete doc;
}

void Workspace::closeSessionWindows(const QList<frmDocument*>& order, const std::function<bool()>& mayAsk,
                                    Unseen unseen)
{
    // Closing the active window makes the frame activate another, which
    // deactivates and restacks every window left: closing all that way takes
    // time that grows with the cube of their number.
    // A closing step asks only while there are unsaved edits, and only when
    // someone is there to answer; once none can ask, the order is unseen.
    QList<QPointer<frmDocument>> left(order.cbegin(), order.cend());
    while (!left.isEmpty() && mayAsk()) {
        if (const QPointer<frmDocument> doc = left.takeFirst())
            closeSessionWindow(doc);
    }
    if (left.isEmpty())
        return;
    // Unseen, the windows go without the frame drawing or measuring what is
    // left after each; what is left is drawn once at the end.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    setScrollBarsHeld(true);
    frmDocument* active = activeSession();
    for (const QPointer<frmDocument>& doc : left) {
        if (doc && doc != active)
            closeUnseen(doc, unseen);
    }
    if (active && left.contains(active))
        closeUnseen(active, unseen);
    setScrollBarsHeld(false);
    // Windows that go with the main window are not drawn again: it hides next.
    // Drawing turned back on would mark every control of every window left as
    // waiting to be drawn, and the main window, as it hides, takes each of its
    // controls out of that list, looking through the whole list for each: a
    // time that grows with the square of the windows.
    if (unseen != Unseen::GoWithTheMainWindow)
        setUpdatesEnabled(updates);
}

void Workspace::beginBatch()
{
    ++batchDepth_;
}

void Workspace::endBatch()
{
    if (--batchDepth_ > 0)
        return;
    batchNoneOnTop_.reset();
    QMdiSubWindow* newest = nullptr;
    for (const QPointer<QMdiSubWindow>& sub : std::exchange(batchWindows_, {})) {
        if (sub) {
            holdFrame(sub, false);
            newest = sub;
        }
    }
    // Hidden, the frame activates its current window when it is shown; the
    // newest is that one already.
    if (newest && isVisible())
        setActiveSubWindow(newest);
}

Workspace::HeldActivation Workspace::holdActivation()
{
    // Every widget asks to be polished when the event loop next runs, and
    // each such request waits in the one queue of posted events. Showing many
    // session windows at once posts more events to the same widgets, and Qt
    // looks through that whole queue for each of them, to merge them: a time
    // that grows with the square of the windows. Polished now, as their
    // requests would have it, every widget has no use left for its request.
    for (QWidget* top : QApplication::topLevelWidgets())
        top->ensurePolished();
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    setScrollBarsHeld(true);
    HeldActivation out;
    out.scrollBars = true;
    out.current = currentSubWindow();
    for (QMdiSubWindow* sub : subWindowList()) {
        if (sub->isEnabled()) {
            holdFrame(sub, true);
            out.held.append(sub);
        }
    }
    return out;
}

void Workspace::releaseActivation(const HeldActivation& held)
{
    if (held.scrollBars)
        setScrollBarsHeld(false);
    for (QMdiSubWindow* sub : held.held)
        holdFrame(sub, false);
    if (held.current && held.current->isEnabled() && isVisible())
        setActiveSubWindow(held.current);
}

}  // namespace stampel
