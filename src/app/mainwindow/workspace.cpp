#include "app/mainwindow/workspace.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "session/frmDocument.h"

namespace stampel {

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

}  // namespace stampel
