#include "app/mainwindow/sharediconstyle.h"

#include <QGuiApplication>

namespace stampel {

SharedIconStyle::SharedIconStyle(const QString& key) : QProxyStyle(key) {}

QIcon SharedIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                    const QWidget* widget) const
{
    switch (icon) {
    case SP_TitleBarNormalButton:
    case SP_TitleBarMinButton:
    case SP_TitleBarMaxButton:
    case SP_TitleBarCloseButton:
        break;
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    // Without an option the pictures depend only on the direction of writing.
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    const int key = icon * 2 + (QGuiApplication::isRightToLeft() ? 1 : 0);
    auto it = icons_.constFind(key);
    if (it == icons_.constEnd())
        it = icons_.insert(key, QProxyStyle::standardIcon(icon, option, widget));
    return it.value();
}

}  // namespace stampel
