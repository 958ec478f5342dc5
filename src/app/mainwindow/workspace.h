#pragma once
// The main window's workspace: the multiple-document area that holds the
// session windows. It opens them (one cascade step below and to the right of
// the one before, each at its designed size), closes them in the order the
// closing steps need, holds back their activation while many open or show at
// once, and keeps what each of those steps costs the same with ten windows or
// ten thousand.

#include <QList>
#include <QMdiArea>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <functional>
#include <optional>

class QMdiSubWindow;

namespace stampel {

class frmDocument;

// One cascade step: the height of a session window's title bar.
int cascadeStep(const QMdiSubWindow* window);

// The top left corner for a window in a workspace of `workspace`: one `step`
// below and to the right of `previous`, or the workspace's top left when
// there is no previous window or when the part `inView` of the window (a
// size from its top left corner) would not lie inside the workspace there.
QPoint cascadePlace(std::optional<QPoint> previous, QSize inView, int step, QSize workspace);

// Window > Cascade: the session windows that are not minimised, each at its
// designed size, one title bar lower and to the right of the last, in their
// stacking order, so the active one ends on top and every caption shows. The
// cascade starts again at the top left only where a caption would leave the
// workspace; the windows themselves may reach past it.
void cascadeSessionWindows(QMdiArea* area);

class Workspace : public QMdiArea {
    Q_OBJECT
public:
    explicit Workspace(QWidget* parent = nullptr);

    // Puts a new session window in a frame of its own, at its designed size,
    // one cascade step on from the window opened before it (placed when the
    // workspace first shows, when it is not shown yet). Inside a batch it
    // stays disabled until the batch ends.
    QMdiSubWindow* addSessionWindow(frmDocument* doc);

    // The session windows in the order in which they were opened.
    QList<frmDocument*> sessionWindows() const;
    frmDocument* activeSession() const;

    // Closes one session window; its closing step runs (and may ask to save).
    static void closeSessionWindow(frmDocument* doc);
    // Closes the windows in `order` while `mayAsk` says a closing step may
    // still ask something (the order is then seen); the rest close unseen:
    // all but the active one, then the active one, so that the frame does not
    // activate each window in turn on the way.
    //
    // At the program's end the frames closed unseen can stay where they are,
    // to go with the main window: taken out one by one, each would make the
    // frame look through every window left. The workspace is then left
    // undrawn, for the main window to hide.
    enum class Unseen { Removed, GoWithTheMainWindow };
    void closeSessionWindows(const QList<frmDocument*>& order, const std::function<bool()>& mayAsk,
                             Unseen unseen = Unseen::Removed);

    // Windows opened between the two (a settings file's) stay disabled, and
    // so unactivated, until the last batch ends; the newest is then active.
    void beginBatch();
    void endBatch();

    // Shown with its main window: every session window shows disabled, which
    // holds back the frame's activating each in turn as it appears; the
    // window that was current is activated once all are up, as the frame would.
    struct HeldActivation {
        QList<QMdiSubWindow*> held;
        QMdiSubWindow* current = nullptr;
        bool scrollBars = false;
    };
    HeldActivation holdActivation();
    void releaseActivation(const HeldActivation& held);

    // The frame's own hint asks every window it holds for its size hint,
    // measuring each title; the layouts around the workspace ask for it often.
    // Each window's hint is measured once, as it comes.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places `sub` one cascade step on from `previous` (a window above it in
    // the creation order), or at the top left.
    QPoint placeAfter(QMdiSubWindow* sub, QMdiSubWindow* previous) const;
    void placeWaitingWindows();
    // Tells the frames that showed with the workspace their windows' titles.
    void titleShownFrames();
    // The newest window before `sub` that was placed and is neither
    // minimised nor maximised.
    QMdiSubWindow* placedBefore(const QMdiSubWindow* sub) const;
    bool noWindowOnTop() const;
    // The workspace has not reached its size yet: the main window is still
    // to be maximised, or `first` does not fit.
    bool stillSettling(const QMdiSubWindow* first) const;
    // Closes `doc` unseen: its closing step runs, and unless that keeps it
    // open it goes with its frame at once.
    static void closeUnseen(frmDocument* doc, Unseen unseen);
    // Scroll bars off while many windows show or close at once; nested.
    void setScrollBarsHeld(bool held);
    // The access keys of `doc` live, those of the window that had them not:
    // only the window a person works in (the newest, or the one activated
    // last) needs them.
    void giveAccessKeys(frmDocument* doc);

    int batchDepth_ = 0;
    std::optional<bool> batchNoneOnTop_;
    QList<QPointer<QMdiSubWindow>> batchWindows_;
    // Session windows opened while the workspace was not shown.
    QList<QPointer<QMdiSubWindow>> unplaced_;
    // Their windows' titles reach their frames once the frames have shown.
    QObject* titleHold_ = nullptr;
    QList<QPointer<frmDocument>> untitledFrames_;
    // Placed as the workspace first showed, in a main window that its window
    // manager was still to maximise: placed again at the maximised size.
    QList<QPair<QPointer<QMdiSubWindow>, QPoint>> provisional_;
    QSize provisionalSize_;
    QSize windowsHint_;
    int heldScrollBars_ = 0;
    QPointer<frmDocument> keyed_;
    QPair<Qt::ScrollBarPolicy, Qt::ScrollBarPolicy> scrollBarPolicies_;
};

}  // namespace stampel
