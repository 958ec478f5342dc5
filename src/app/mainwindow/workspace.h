#pragma once
// Where session windows go in the main window's workspace: a new window one
// cascade step below and to the right of the one before it, and the Cascade
// command, both keeping every window at its designed size.

#include <QPoint>
#include <QSize>

#include <optional>

class QMdiArea;
class QMdiSubWindow;

namespace stampel {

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

}  // namespace stampel
