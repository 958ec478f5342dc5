#pragma once
// The program's icon in the notification area, with the tip "Stampel". It is
// there from the main window's load step to its unload step.

#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>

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
    void doubleClicked();
    void contextRequested(const QPoint& globalPos);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QWidget* mainWindow_;
    QSystemTrayIcon* icon_;
    bool added_ = false;
};

}  // namespace stampel
