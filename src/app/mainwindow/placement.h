#pragma once
// Where the main window opens: its place and size kept from one run to the
// next in the per-user store (application "Stampel", group "Settings"), in
// twips, with whether View > Sessions shows the sessions list.
//
// On Wayland a program neither learns where its windows are nor places them:
// there the size is kept and applied, and the place is left to the compositor
// (a place stored under X11 stays stored for the next X11 start). A stored
// place that would put the title bar where no screen shows it (a monitor
// that has gone, a place read under Wayland by an older version) is moved
// back onto a screen.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>

#include <optional>

class QWidget;

namespace stampel {

// The stored placement: defaults and round trip, in twips.
struct Placement {
    double left = 1000, top = 1000, width = 8000, height = 6500;
    // False at the first start: the window then grows, where the screen
    // allows, to show one whole session window (see WindowPlacement::fitFirstStart).
    bool sizeStored = false;
};

class WindowPlacement {
public:
    // The per-user store: application "Stampel", group "Settings".
    static QSettings store();

    // Throws Failure (13, "Type mismatch") for a value that is no number, a
    // size that is not positive, or a value beyond what a window can take.
    static Placement read();
    // The frame's outer corner and the window's inner size, as move() and
    // resize() take them back; the corner only where the window system says
    // where the window is.
    static void write(const QPoint& frameCorner, const QSize& size);

    // Whether View > Sessions shows the sessions list; kept beside the placement.
    static bool readSessionsListShown();
    static void writeSessionsListShown(bool shown);

    // Puts `window` where `p` says (only its size on Wayland), its title bar
    // on a screen.
    static void apply(QWidget& window, const Placement& p);
    // The first start: grows `window` to `wanted` where the screen allows,
    // moving it back as far as it grew past the screen's edge.
    static void fitFirstStart(QWidget& window, QSize wanted);

    // False on Wayland, where a program's windows have no place it can know
    // or set. Tests force either answer (nullopt: ask the platform again).
    static bool positionsKnown();
    static void forcePositionsKnown(std::optional<bool> known);

    // The rule for a stored place, over the screens' available areas (the
    // first of them the primary): a window whose title bar one of them shows
    // (its whole height and a grip's width of it) stays; one that overlaps a
    // screen otherwise is moved onto it just far enough; one off every screen
    // goes to the primary's corner, no larger than it.
    static QRect titleBarOnScreen(const QRect& frame, const QList<QRect>& screens);

    // How much of the title bar the rule wants on a screen, in pixels.
    static constexpr int kTitleBarHeight = 24;
    static constexpr int kGripWidth = 48;
};

}  // namespace stampel
