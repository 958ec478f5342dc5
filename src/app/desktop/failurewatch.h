#pragma once
// Failures stay in sight. While the main window is hidden in the tray or
// minimised, a failed rename or a catch-up turns the tray icon into its alert
// form (the same picture with a red mark) until the main window is shown
// again, and each one sends a desktop notification once: to the desktop's
// notification server where there is one (with or without a tray), else as
// the tray icon's own balloon. A click on it brings the main window back.
// The tray icon's tip
// names the next renames of the active sessions and the failures since the
// main window was last seen; without a tray, the main window's title carries
// that count instead.

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "session/sessionstatus.h"

class QSystemTrayIcon;
class QWidget;

namespace stampel {

class DesktopNotifications;

class FailureWatch : public QObject {
    Q_OBJECT
public:
    // `icon` may be null (no tray icon at all); `mainWindow` is watched for
    // being shown again.
    FailureWatch(QSystemTrayIcon* icon, QWidget* mainWindow, QObject* parent = nullptr);

    // One rename attempt of a session.
    void report(const RenameReport& r);
    // A session as it is now, for the tip; and one that is gone.
    void sessionChanged(const QObject* session, const SessionStatus& status);
    void sessionRemoved(const QObject* session);

    // Failures since the main window was last in sight.
    int unseenFailures() const { return failures_; }
    bool alerting() const { return alert_; }
    QString toolTip() const;
    // " (2 failed renames)" for the main window's title where there is no
    // tray; empty when nothing failed out of sight, or a tray shows it.
    QString titleSuffix() const;

    DesktopNotifications* notifications() const { return notifications_; }

    // Whether a tray shows the icon; tests set it.
    void setTrayAvailable(bool available) { trayAvailable_ = available; }
    bool trayAvailable() const { return trayAvailable_; }

    // The main window is out of sight: hidden, or minimised.
    bool mainWindowOutOfSight() const;
    // Seen again: the count goes back to 0 and the icon to its usual form.
    void mainWindowShown();

    // The alert form of an icon: each of its pictures with a red mark in the
    // upper right corner.
    static QIcon alertIcon(const QIcon& base);

signals:
    // The title suffix changed.
    void changed();
    // A desktop notification went out (also where no tray could show it).
    void notified(const QString& title, const QString& message);
    // A click on a notification (or on the tray's balloon): the main window
    // comes back. `activationToken` lets it come to the front on Wayland.
    void notificationClicked(const QString& activationToken);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateIcon();
    void updateTip();
    void scheduleTip();

    QSystemTrayIcon* icon_;
    QWidget* mainWindow_;
    DesktopNotifications* notifications_;
    QIcon normalIcon_;
    QIcon alertIcon_;
    QHash<const QObject*, SessionStatus> sessions_;
    // The tip is made once for a burst of changes (every session at a tick).
    QTimer tipTimer_;
    int failures_ = 0;
    int caughtUp_ = 0;
    bool alert_ = false;
    bool trayAvailable_ = false;
    // The last notification went out as the tray's own balloon.
    bool balloonShown_ = false;
};

}  // namespace stampel
