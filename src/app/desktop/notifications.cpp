#include "app/desktop/notifications.h"

#include "app/mainwindow/imagelist.h"

#ifdef STAMPEL_HAVE_DBUS
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QImage>
#endif

namespace stampel {

#ifdef STAMPEL_HAVE_DBUS

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
// The size of the picture sent where the icon theme has no Stampel icon.
constexpr int kImageSize = 48;
// A server that does not answer in this time is given up on.
constexpr int kCallTimeoutMs = 5000;
// What it can show is asked once, while the program waits.
constexpr int kCapabilitiesTimeoutMs = 1000;

}  // namespace

// A picture as the notification server takes it in the "image-data" hint.
struct NotificationImage {
    QImage image;
};

QDBusArgument& operator<<(QDBusArgument& out, const NotificationImage& picture)
{
    const QImage rgba = picture.image.convertToFormat(QImage::Format_RGBA8888);
    out.beginStructure();
    out << rgba.width() << rgba.height() << int(rgba.bytesPerLine()) << true << 8 << 4
        << QByteArray(reinterpret_cast<const char*>(rgba.constBits()), qsizetype(rgba.sizeInBytes()));
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, NotificationImage&)
{
    // Only ever sent.
    return in;
}

}  // namespace stampel

Q_DECLARE_METATYPE(stampel::NotificationImage)

namespace stampel {

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("desktopNotifications"));
}

DesktopNotifications::~DesktopNotifications() = default;

bool DesktopNotifications::connectToBus()
{
    // Only once there is something to say: a program that never fails out of
    // sight never opens the session bus for it (start-up stays as quick, and
    // the bus has no reason to wake it).
    if (connected_)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    qDBusRegisterMetaType<NotificationImage>();
    // Heard from whichever program owns the server's name, now or later.
    connected_ = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                             SLOT(onActionInvoked(uint, QString))) &&
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), this,
                    SLOT(onActivationToken(uint, QString))) &&
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onClosed(uint, uint)));
    return connected_;
}

bool DesktopNotifications::available()
{
    if (!connectToBus())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(kService).value())
        return true;
    // A server the bus starts when it is first called.
    return bus.interface()->activatableServiceNames().value().contains(kService);
}

bool DesktopNotifications::send(const QString& summary, const QString& body, bool urgent)
{
    if (!available())
        return false;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), desktopEntry());
    // 1 normal, 2 critical: a server keeps a critical one until it is seen.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(urgent ? 2 : 1));
    // The icon by its name where the icon theme has it (the installed
    // program); else its picture, so that a build run in place shows it too.
    const QIcon icon = applicationIcon();
    QString iconName = icon.name();
    if (iconName.isEmpty())
        hints.insert(QStringLiteral("image-data"),
                     QVariant::fromValue(NotificationImage{icon.pixmap(kImageSize, kImageSize).toImage()}));
    // A server that takes markup in the body reads "&" and "<" in a file's
    // name as markup: escaped for it, as they are.
    if (!markupKnown_) {
        const QDBusMessage caps = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")),
            QDBus::Block, kCapabilitiesTimeoutMs);
        markupKnown_ = true;
        bodyMarkup_ = caps.type() == QDBusMessage::ReplyMessage && !caps.arguments().isEmpty() &&
            caps.arguments().first().toStringList().contains(QStringLiteral("body-markup"));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call << QStringLiteral("Stampel") << uint(0) << iconName << summary
         << (bodyMarkup_ ? body.toHtmlEscaped() : body) << QStringList{kDefaultAction, tr("Show Stampel")}
         << hints << int(-1);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        if (!reply.isError())
            open_.insert(reply.value(), QString());
        w->deleteLater();
    });
    return true;
}

void DesktopNotifications::onActivationToken(uint id, const QString& token)
{
    // Sent just before the action, for the window the action brings up.
    if (open_.contains(id))
        open_[id] = token;
}

void DesktopNotifications::onActionInvoked(uint id, const QString& action)
{
    if (!open_.contains(id) || action != kDefaultAction)
        return;
    emit activated(open_.value(id));
}

void DesktopNotifications::onClosed(uint id, uint)
{
    open_.remove(id);
}

#else  // no D-Bus: no notification server to reach

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("desktopNotifications"));
}

DesktopNotifications::~DesktopNotifications() = default;

bool DesktopNotifications::available()
{
    return false;
}

bool DesktopNotifications::connectToBus()
{
    return false;
}

bool DesktopNotifications::send(const QString&, const QString&, bool)
{
    return false;
}

void DesktopNotifications::onActionInvoked(uint, const QString&) {}
void DesktopNotifications::onActivationToken(uint, const QString&) {}
void DesktopNotifications::onClosed(uint, uint) {}

#endif

}  // namespace stampel
