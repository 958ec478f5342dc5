#pragma once
// The program's icon in the notification area, with the tip "Stampel". It is
// there from the main window's load step to its unload step.

#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>

namespace stampel {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);

    void add();
    void remove();
    bool isAdded() const { return added_; }
    QSystemTrayIcon* icon() const { return icon_; }

    // Whether a tray is there to bring a hidden main window back.
    static bool available();

signals:
    void doubleClicked();
    void contextRequested(const QPoint& globalPos);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon* icon_;
    bool added_ = false;
};

}  // namespace stampel
