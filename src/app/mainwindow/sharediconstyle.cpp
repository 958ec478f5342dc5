/*
 * Wraps another style and keeps one copy of each of the four title bar button icons, for each
 * writing direction, whenever no style option is given. A callback set by waitBeforeFirstPicture
 * runs once, before the first standard icon or pixmap is made.
 */
#include "app/mainwindow/sharediconstyle.h"

#include <QGuiApplication>

#include <utility>

namespace stampel {

SharedIconStyle::SharedIconStyle(const QString& key) : QProxyStyle(key) {}

void SharedIconStyle::openGate() const
{
    // std::exchange empties the callback before calling it, so it runs only once, even if the wait
    // itself asks for a picture.
    if (beforeFirst_)
        std::exchange(beforeFirst_, nullptr)();
}

QIcon SharedIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                    const QWidget* widget) const
{
    openGate();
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
    // Each icon takes two keys: the even one for left-to-right, the odd one for right-to-left, so
    // the two directions never share an entry.
    const int key = icon * 2 + (QGuiApplication::isRightToLeft() ? 1 : 0);
    auto it = icons_.constFind(key);
    if (it == icons_.constEnd())
        it = icons_.insert(key, QProxyStyle::standardIcon(icon, option, widget));
    return it.value();
}

QPixmap SharedIconStyle::standardPixmap(StandardPixmap icon, const QStyleOption* option,
                                        const QWidget* widget) const
{
    openGate();
    return QProxyStyle::standardPixmap(icon, option, widget);
}

bool SharedIconStyle::looksUpThemeForStandardPicturesOnly() const
{
    const QString name = baseStyle()->name();
    const bool qtsOwn = name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
    return qtsOwn && QGuiApplication::desktopSettingsAware() && !QIcon::themeName().isEmpty();
}

void SharedIconStyle::waitBeforeFirstPicture(std::function<void()> wait)
{
    beforeFirst_ = std::move(wait);
}

void SharedIconStyle::readIconThemeAhead()
{
    (void)QIcon::fromTheme(QStringLiteral("folder-open")).isNull();
}

}  // namespace stampel
