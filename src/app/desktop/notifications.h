#pragma once
// Desktop notifications through the desktop's own notification server
// (org.freedesktop.Notifications on the session bus), which every desktop of
// today has, with or without a tray: GNOME shows them in its message list, KDE
// in its notification history. Each carries the program's icon and its
// desktop entry's name, so that the desktop files it under Stampel, and a
// default action: a click on it brings the main window back.
//
// Built without Qt's D-Bus module (Windows), there is no server to reach:
// available() is false, and the caller shows the tray's own balloon instead.

#include <QHash>
#include <QObject>
#include <QString>

namespace stampel {

class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifications(QObject* parent = nullptr);
    ~DesktopNotifications() override;

    // Whether a notification server is there (running, or started on demand).
    // The first call opens the session bus.
    bool available();

    // Sends one notification; false where no server is there to take it.
    // `urgent` asks the desktop to keep it until it is seen (a failure).
    bool send(const QString& summary, const QString& body, bool urgent);

    // The notifications sent and not yet closed, by the server's numbers.
    int openCount() const { return int(open_.size()); }

    // The desktop entry, named in every notification: the installed
    // stampel.desktop.
    static QString desktopEntry() { return QStringLiteral("stampel"); }

signals:
    // A click on one of this program's notifications (its default action).
    // `activationToken` is what the server handed over for bringing a window
    // to the front on Wayland; empty where it sent none.
    void activated(const QString& activationToken);

private slots:
    // The server's signals, for every program's notifications.
    void onActionInvoked(uint id, const QString& action);
    void onActivationToken(uint id, const QString& token);
    void onClosed(uint id, uint reason);

private:
    bool connectToBus();

    bool connected_ = false;
    // Whether the server reads markup in a notification's body; asked once.
    bool markupKnown_ = false;
    bool bodyMarkup_ = false;
    // Notifications of this program that are open, and the activation token
    // the server sent for each just before its action.
    QHash<uint, QString> open_;
};

}  // namespace stampel
