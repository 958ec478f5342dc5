#include "app/desktop/trayicon.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <QWindow>

#include "app/mainwindow/imagelist.h"

namespace stampel {

TrayIcon::TrayIcon(QWidget* mainWindow)
    : QObject(mainWindow), mainWindow_(mainWindow), icon_(new QSystemTrayIcon(this))
{
    setObjectName(QStringLiteral("trayIcon"));
    icon_->setIcon(applicationIcon());
    icon_->setToolTip(QStringLiteral("Stampel"));
    connect(icon_, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
    pendingHide_.setObjectName(QStringLiteral("trayPendingHide"));
    pendingHide_.setSingleShot(true);
    connect(&pendingHide_, &QTimer::timeout, this, [this] {
        if (!mainWindowOutOfSight())
            emit hideRequested();
    });
}

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::add()
{
    icon_->show();
    added_ = true;
    qApp->installEventFilter(this);
}

void TrayIcon::remove()
{
    qApp->removeEventFilter(this);
    icon_->hide();
    added_ = false;
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    // Qt keeps all input from every other window of the program while an
    // application-modal box is open: the icon's own window among them, so a
    // box minimised together with the main window would leave no way back.
    // Modal to the main window (through its owner, or directly for a box
    // without one) the box keeps the main window waiting just the same. The
    // Show event comes before the window system shows the box, while its
    // modality can still change.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* box = static_cast<QWidget*>(watched);
    if (!box->isWindow() || box == mainWindow_ || box->windowModality() != Qt::ApplicationModal)
        return false;
    QWindow* window = box->windowHandle();
    if (!window)
        return false;
    // A main window that started in the tray has no window of its own yet.
    if (!window->transientParent() && mainWindow_->winId())
        window->setTransientParent(mainWindow_->windowHandle());
    box->setWindowModality(Qt::WindowModal);
    window->setModality(Qt::WindowModal);
    return false;
}

bool TrayIcon::mainWindowOutOfSight() const
{
    if (!mainWindow_->isVisible() || mainWindow_->isMinimized())
        return true;
    // A box the program waits on, minimised alone, is out of sight too.
    const QWidget* box = QApplication::activeModalWidget();
    return box && box->isMinimized();
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        // Trigger is the left click of either kind of tray.
        if (mainWindowOutOfSight()) {
            pendingHide_.stop();
            emit showRequested();
        } else {
            pendingHide_.start(QApplication::doubleClickInterval());
        }
        break;
    case QSystemTrayIcon::DoubleClick:
        pendingHide_.stop();
        emit showRequested();
        break;
    case QSystemTrayIcon::Context:
        emit contextRequested(QCursor::pos());
        break;
    default:
        break;
    }
}

}  // namespace stampel
