#pragma once
// The program's icon in the notification area, with the tip "Stampel". It is
// there from the main window's load step to its unload step.
//
// A left click shows the main window when it is out of sight, and hides it in
// the tray when it is in sight, on either kind of tray: the old system tray
// (XEmbed), which tells single and double clicks apart, and the
// StatusNotifierItem trays of KDE and of GNOME's AppIndicator extension, whose
// hosts send one activation per click. A double click only ever shows it.

#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>
#include <QTimer>

class QWidget;

namespace stampel {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    // `mainWindow` is the window the icon brings back.
    explicit TrayIcon(QWidget* mainWindow);

    void add();
    void remove();
    bool isAdded() const { return added_; }
    QSystemTrayIcon* icon() const { return icon_; }

    // Whether a tray is there to bring a hidden main window back.
    static bool available();

protected:
    // While the icon is there, every modal box of the program is modal to the
    // main window's family only, so that the icon stays reachable.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Bring the main window back (a click while it is out of sight, a double click).
    void showRequested();
    // Hide it in the tray (a click while it is in sight).
    void hideRequested();
    void contextRequested(const QPoint& globalPos);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    bool mainWindowOutOfSight() const;

    QWidget* mainWindow_;
    QSystemTrayIcon* icon_;
    // A click on a window in sight hides it once no double click has
    // followed: the first click of a double click would otherwise hide the
    // window that the second one brings back.
    QTimer pendingHide_;
    bool added_ = false;
};

}  // namespace stampel
