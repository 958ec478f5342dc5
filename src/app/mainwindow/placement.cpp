#include "app/mainwindow/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "base/twips.h"
#include "core/error.h"

namespace stampel {

namespace {

// To the nearest pixel, halves away from zero on both sides: a window on a
// screen left of the primary comes back where it was stored.
constexpr int px(double twips)
{
    return twips < 0 ? -static_cast<int>(-twips / kTwipsPerPixel + 0.5)
                     : static_cast<int>(twips / kTwipsPerPixel + 0.5);
}

std::optional<bool>& forcedPositionsKnown()
{
    static std::optional<bool> known;
    return known;
}

// The screens' available areas, the primary first.
QList<QRect> screenAreas()
{
    QList<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append(screen->availableGeometry());
    }
    return areas;
}

bool titleBarShown(const QRect& frame, const QRect& area)
{
    const QRect bar(frame.left(), frame.top(), frame.width(), WindowPlacement::kTitleBarHeight);
    const QRect shown = bar.intersected(area);
    return shown.height() == WindowPlacement::kTitleBarHeight &&
        shown.width() >= std::min(WindowPlacement::kGripWidth, frame.width());
}

}  // namespace

QSettings WindowPlacement::store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Stampel"),
                     QStringLiteral("Stampel"));
}

Placement WindowPlacement::read()
{
    QSettings s = store();
    s.beginGroup(QStringLiteral("Settings"));
    const bool sizeStored =
        s.contains(QStringLiteral("MainWidth")) || s.contains(QStringLiteral("MainHeight"));
    // All four are read before any is applied.
    const QString texts[4] = {s.value(QStringLiteral("MainLeft"), QStringLiteral("1000")).toString(),
                              s.value(QStringLiteral("MainTop"), QStringLiteral("1000")).toString(),
                              s.value(QStringLiteral("MainWidth"), QStringLiteral("8000")).toString(),
                              s.value(QStringLiteral("MainHeight"), QStringLiteral("6500")).toString()};
    // A window system places and sizes windows in 16-bit pixels: a value that
    // is no finite number, a size that is not positive, or a value beyond what
    // a window can take is as bad as a text that is no number at all.
    constexpr double kLimit = 32767.0 * kTwipsPerPixel;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = static_cast<double>(texts[i].trimmed().toFloat(&ok));
        const bool isSize = i >= 2;
        if (!ok || !std::isfinite(values[i]) || std::abs(values[i]) > kLimit || (isSize && values[i] <= 0))
            throw Failure(Error{13, "Type mismatch"});
    }
    return {values[0], values[1], values[2], values[3], sizeStored};
}

void WindowPlacement::write(const QPoint& frameCorner, const QSize& size)
{
    QSettings s = store();
    s.beginGroup(QStringLiteral("Settings"));
    // Under Wayland the corner Qt reports is none the compositor chose: the
    // place stored under X11 is kept for the next start there.
    if (positionsKnown()) {
        s.setValue(QStringLiteral("MainLeft"), QString::number(frameCorner.x() * kTwipsPerPixel));
        s.setValue(QStringLiteral("MainTop"), QString::number(frameCorner.y() * kTwipsPerPixel));
    }
    s.setValue(QStringLiteral("MainWidth"), QString::number(size.width() * kTwipsPerPixel));
    s.setValue(QStringLiteral("MainHeight"), QString::number(size.height() * kTwipsPerPixel));
    s.sync();
}

bool WindowPlacement::readSessionsListShown()
{
    QSettings s = store();
    s.beginGroup(QStringLiteral("Settings"));
    return s.value(QStringLiteral("SessionsList"), QStringLiteral("0")).toString().trimmed() ==
        QLatin1String("1");
}

void WindowPlacement::writeSessionsListShown(bool shown)
{
    QSettings s = store();
    s.beginGroup(QStringLiteral("Settings"));
    s.setValue(QStringLiteral("SessionsList"), shown ? QStringLiteral("1") : QStringLiteral("0"));
    s.sync();
}

bool WindowPlacement::positionsKnown()
{
    if (const auto& forced = forcedPositionsKnown())
        return *forced;
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowPlacement::forcePositionsKnown(std::optional<bool> known)
{
    forcedPositionsKnown() = known;
}

QRect WindowPlacement::titleBarOnScreen(const QRect& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return frame;
    for (const QRect& area : screens) {
        if (titleBarShown(frame, area))
            return frame;
    }
    // The screen that shows most of the window takes it.
    const QRect* best = nullptr;
    qint64 bestArea = 0;
    for (const QRect& area : screens) {
        const QRect shown = frame.intersected(area);
        const qint64 size = qint64(shown.width()) * shown.height();
        if (shown.isValid() && size > bestArea) {
            best = &area;
            bestArea = size;
        }
    }
    QRect r = frame;
    if (!best) {
        // Off every screen (a monitor that has gone): the primary's corner.
        const QRect& primary = screens.first();
        r.setSize(r.size().boundedTo(primary.size()));
        r.moveTopLeft(primary.topLeft());
        return r;
    }
    // Moved only as far as it takes: the title bar's whole height below the
    // screen's top, and a grip's width of it inside the screen's sides.
    const QRect& area = *best;
    const int grip = std::min(kGripWidth, r.width());
    const int top =
        std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() + 1 - kTitleBarHeight));
    const int leftmost = area.left() + grip - r.width();
    const int left = std::clamp(r.left(), leftmost, std::max(leftmost, area.right() + 1 - grip));
    r.moveTopLeft(QPoint(left, top));
    return r;
}

void WindowPlacement::apply(QWidget& window, const Placement& p)
{
    const QSize size(std::max(px(p.width), 1), std::max(px(p.height), 1));
    if (!positionsKnown()) {
        window.resize(size);
        return;
    }
    const QRect r = titleBarOnScreen(QRect(QPoint(px(p.left), px(p.top)), size), screenAreas());
    window.move(r.topLeft());
    window.resize(r.size());
}

void WindowPlacement::fitFirstStart(QWidget& window, QSize wanted)
{
    wanted = wanted.expandedTo(window.size());
    QPoint place = window.pos();
    if (const QScreen* screen = window.screen()) {
        const QRect avail = screen->availableGeometry();
        wanted = wanted.boundedTo(avail.size());
        // Grown past the screen's edge, it moves back as far as it grew.
        if (place.x() + wanted.width() > avail.right() + 1)
            place.setX(std::max(avail.left(), avail.right() + 1 - wanted.width()));
        if (place.y() + wanted.height() > avail.bottom() + 1)
            place.setY(std::max(avail.top(), avail.bottom() + 1 - wanted.height()));
    }
    if (positionsKnown())
        window.move(place);
    window.resize(wanted);
}

}  // namespace stampel
