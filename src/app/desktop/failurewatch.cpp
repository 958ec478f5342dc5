#include "app/desktop/failurewatch.h"

#include <QEvent>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "app/desktop/notifications.h"
#include "app/desktop/trayicon.h"
#include "core/calendar.h"

namespace stampel {

namespace {

// The tip lists this many sessions, soonest first, and counts the rest.
constexpr int kTipSessions = 5;
// How long the tray's own balloon stays.
constexpr int kBalloonMs = 15000;

}  // namespace

FailureWatch::FailureWatch(QSystemTrayIcon* icon, QWidget* mainWindow, QObject* parent)
    : QObject(parent),
      icon_(icon),
      mainWindow_(mainWindow),
      notifications_(new DesktopNotifications(this)),
      trayAvailable_(TrayIcon::available())
{
    setObjectName(QStringLiteral("failureWatch"));
    connect(notifications_, &DesktopNotifications::activated, this, &FailureWatch::notificationClicked);
    if (icon_) {
        normalIcon_ = icon_->icon();
        // Qt's StatusNotifierItem tray reports a click on any program's
        // notification as its own: only a balloon of this program's counts.
        connect(icon_, &QSystemTrayIcon::messageClicked, this, [this] {
            if (std::exchange(balloonShown_, false))
                emit notificationClicked(QString());
        });
    }
    if (mainWindow_)
        mainWindow_->installEventFilter(this);
    tipTimer_.setSingleShot(true);
    tipTimer_.setInterval(0);
    connect(&tipTimer_, &QTimer::timeout, this, &FailureWatch::updateTip);
    updateTip();
}

QIcon FailureWatch::alertIcon(const QIcon& base)
{
    QIcon out;
    QList<QSize> sizes = base.availableSizes();
    if (sizes.isEmpty())
        sizes = {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    for (const QSize& size : sizes) {
        QPixmap picture = base.pixmap(size);
        if (picture.isNull()) {
            picture = QPixmap(size);
            picture.fill(Qt::transparent);
        }
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        // Upper right, over the folded corner: the picture's own stamp is red
        // and sits lower down.
        const qreal d = std::max<qreal>(7, size.width() * 0.56);
        const QRectF mark(size.width() - d, 0, d, d);
        p.setPen(QPen(Qt::white, std::max<qreal>(1, d / 10)));
        p.setBrush(QColor(0xe0, 0x10, 0x10));
        p.drawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5));
        if (d >= 12) {
            // An exclamation mark where there is room for one.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            const qreal w = d / 7;
            const qreal x = mark.center().x() - w / 2;
            p.drawRect(QRectF(x, mark.top() + d * 0.2, w, d * 0.38));
            p.drawRect(QRectF(x, mark.top() + d * 0.66, w, w));
        }
        p.end();
        out.addPixmap(picture);
    }
    return out;
}

bool FailureWatch::mainWindowOutOfSight() const
{
    return mainWindow_ && (!mainWindow_->isVisible() || mainWindow_->isMinimized());
}

void FailureWatch::report(const RenameReport& r)
{
    if (!(r.failed || r.caughtUp) || !mainWindowOutOfSight())
        return;
    if (r.failed)
        ++failures_;
    else
        ++caughtUp_;
    const QString title = r.failed ? tr("Stampel: %1 could not rename its file").arg(r.caption)
                                   : tr("Stampel: %1 caught up a missed rename").arg(r.caption);
    // The desktop's notification server files it in the desktop's own list
    // and leaves the tray icon's tip alone; the tray's balloon only where
    // there is no server.
    if (!notifications_->send(title, r.text, r.failed) && icon_ && trayAvailable_ && icon_->isVisible()) {
        icon_->showMessage(title, r.text, r.failed ? QSystemTrayIcon::Critical : QSystemTrayIcon::Information,
                           kBalloonMs);
        balloonShown_ = true;
    }
    emit notified(title, r.text);
    alert_ = true;
    updateIcon();
    updateTip();
    emit changed();
}

void FailureWatch::mainWindowShown()
{
    if (!alert_ && failures_ == 0 && caughtUp_ == 0)
        return;
    failures_ = 0;
    caughtUp_ = 0;
    alert_ = false;
    balloonShown_ = false;
    updateIcon();
    updateTip();
    emit changed();
}

bool FailureWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mainWindow_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange) &&
        !mainWindowOutOfSight())
        mainWindowShown();
    return QObject::eventFilter(watched, event);
}

void FailureWatch::sessionChanged(const QObject* session, const SessionStatus& status)
{
    sessions_.insert(session, status);
    scheduleTip();
}

void FailureWatch::sessionRemoved(const QObject* session)
{
    if (sessions_.remove(session))
        scheduleTip();
}

void FailureWatch::scheduleTip()
{
    if (!tipTimer_.isActive())
        tipTimer_.start();
}

void FailureWatch::updateIcon()
{
    // On a StatusNotifierItem tray Qt (6.4) sends an icon by its theme name,
    // where it has one, and always by its pictures; the alert icon has no
    // name, so the host shows its pictures: Stampel's own, with the mark. The
    // item's own attention state is left alone: Qt enters it only for
    // showMessage(), with a stock icon and the message as the item's tip.
    if (!icon_)
        return;
    // Drawn the first time it is shown: most runs never show it.
    if (alert_ && alertIcon_.isNull())
        alertIcon_ = alertIcon(normalIcon_);
    icon_->setIcon(alert_ ? alertIcon_ : normalIcon_);
}

QString FailureWatch::toolTip() const
{
    QList<const SessionStatus*> active;
    for (const SessionStatus& s : sessions_) {
        if (s.active)
            active.append(&s);
    }
    // The same order at every look: sessions due at the same minute by caption.
    // Soonest first; sessions with no next rename last.
    std::sort(active.begin(), active.end(), [](const SessionStatus* a, const SessionStatus* b) {
        if (a->nextWhen.has_value() != b->nextWhen.has_value())
            return a->nextWhen.has_value();
        if (a->nextWhen) {
            if (const int c = compareDateTimes(*a->nextWhen, *b->nextWhen))
                return c < 0;
        }
        return a->caption.localeAwareCompare(b->caption) < 0;
    });
    QStringList lines{QStringLiteral("Stampel")};
    if (active.isEmpty())
        lines.append(tr("No active session"));
    for (int i = 0; i < active.size() && i < kTipSessions; ++i) {
        const SessionStatus& s = *active[i];
        // The plan in the words of the next-run line, warnings and all.
        QString line = s.caption + QStringLiteral(": ") + s.next;
        if (!s.warnings.isEmpty())
            line += QStringLiteral(" \u2014 ") + s.warnings;
        lines.append(line);
        // Its last attempt below it, as the next-run line shows it.
        if (!s.last.isEmpty())
            lines.append(QStringLiteral("  ") + s.last);
    }
    if (active.size() > kTipSessions)
        lines.append(tr("and %1 more active sessions").arg(active.size() - kTipSessions));
    lines.append(failures_ == 1 ? tr("1 failed rename since you last looked")
                                : tr("%1 failed renames since you last looked").arg(failures_));
    if (caughtUp_ > 0)
        lines.append(caughtUp_ == 1 ? tr("1 missed rename caught up")
                                    : tr("%1 missed renames caught up").arg(caughtUp_));
    return lines.join(QLatin1Char('\n'));
}

QString FailureWatch::titleSuffix() const
{
    if (trayAvailable_ || failures_ == 0)
        return {};
    return failures_ == 1 ? tr(" (1 failed rename)") : tr(" (%1 failed renames)").arg(failures_);
}

void FailureWatch::updateTip()
{
    tipTimer_.stop();
    if (icon_)
        icon_->setToolTip(toolTip());
}

}  // namespace stampel
