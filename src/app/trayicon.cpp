#include "app/trayicon.h"

#include <QCursor>

#include "app/imagelist.h"

namespace stampel {

TrayIcon::TrayIcon(QObject* parent) : QObject(parent), icon_(new QSystemTrayIcon(this))
{
    setObjectName(QStringLiteral("trayIcon"));
    icon_->setIcon(applicationIcon());
    icon_->setToolTip(QStringLiteral("Stampel"));
    connect(icon_, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
}

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::add()
{
    icon_->show();
    added_ = true;
}

void TrayIcon::remove()
{
    icon_->hide();
    added_ = false;
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A double click and the context request stand for the left double click
    // and the right button's release; single clicks do nothing.
    if (reason == QSystemTrayIcon::DoubleClick)
        emit doubleClicked();
    else if (reason == QSystemTrayIcon::Context)
        emit contextRequested(QCursor::pos());
}

}  // namespace stampel
