// What a desktop puts on the session bus, in small, for the tests: a
// notification server (org.freedesktop.Notifications) and a StatusNotifierItem
// watcher with a host of its own (org.kde.StatusNotifierWatcher), as GNOME,
// KDE and GNOME's AppIndicator extension offer them. Each records what it
// was sent and answers the test through a test interface of its own
// (org.stampel.StandIn at /StandIn): what it holds, as JSON, and the clicks a
// person would make.
//
//   desktop_standin notifications [--render DIR]   the notification server;
//                                                   DIR gets a picture of each
//   desktop_standin tray                            the watcher and host
//
// Run on a private session bus (dbus-run-session); it ends with that bus.

#include <QBuffer>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// A picture in the form the notification and tray protocols send it.
struct Picture {
    int width = 0;
    int height = 0;
    QImage image;
    // For image-data this is the sender's flag; for tray pixmaps it is set when any pixel's alpha
    // byte is not 255.
    bool hasAlpha = false;
};

// "image-data": (iiibiiay), RGB or RGBA rows.
Picture readImageData(const QDBusArgument& arg)
{
    Picture p;
    int rowstride = 0, bits = 0, channels = 0;
    QByteArray data;
    arg.beginStructure();
    arg >> p.width >> p.height >> rowstride >> p.hasAlpha >> bits >> channels >> data;
    arg.endStructure();
    // Only 8-bit RGB or RGBA with enough bytes for every row becomes an image; a 48x48 RGBA
    // picture with rowstride 192 needs 9216 bytes. copy() is needed because the wrapping QImage
    // points into data, which is gone when this function returns.
    if (bits == 8 && (channels == 3 || channels == 4) && data.size() >= rowstride * p.height)
        p.image = QImage(reinterpret_cast<const uchar*>(data.constData()), p.width, p.height, rowstride,
                         channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
                      .copy();
    return p;
}

// A tray item's pixmaps: a(iiay), ARGB32 in network byte order.
QList<Picture> readPixmaps(const QDBusArgument& arg)
{
    QList<Picture> out;
    arg.beginArray();
    while (!arg.atEnd()) {
        Picture p;
        QByteArray data;
        arg.beginStructure();
        arg >> p.width >> p.height >> data;
        arg.endStructure();
        QImage image(p.width, p.height, QImage::Format_ARGB32);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                // Four bytes per pixel, row after row: pixel (2, 1) of a 48-wide pixmap starts at
                // (1 * 48 + 2) * 4 = 200.
                const int i = (y * p.width + x) * 4;
                // A short array ends only this row's loop; each later row breaks at its first
                // pixel as well, so the pixels past the data are not set.
                if (i + 3 >= data.size())
                    break;
                const auto b = [&](int k) { return uint(uchar(data[i + k])); };
                // The bytes are put together high byte first into the 0xAARRGGBB value setPixel
                // takes for ARGB32, so network byte order reads the same on any host.
                image.setPixel(x, y, (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3));
                p.hasAlpha = p.hasAlpha || b(0) != 255;
            }
        }
        p.image = image;
        out.append(p);
    }
    arg.endArray();
    return out;
}

// Encoded as Base64 so that a picture fits in a JSON string.
QString pngBase64(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

QJsonObject pictureJson(const Picture& p)
{
    return {{QStringLiteral("width"), p.width},
            {QStringLiteral("height"), p.height},
            {QStringLiteral("hasAlpha"), p.hasAlpha},
            {QStringLiteral("png"), pngBase64(p.image)}};
}

// ---------------------------------------------------------------------------
// The notification server.

class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // An empty renderDir means no pictures are drawn.
    explicit NotificationServer(QString renderDir) : renderDir_(std::move(renderDir)) {}

    // Every Notify call in the order received, read back by StandIn::Notifications; nothing here
    // removes entries.
    QJsonArray received;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        // A nonzero replacesId is reused as the id, as the notification specification has a
        // replacement keep its id; otherwise ids count up from 1. A replacement is still appended
        // as an entry of its own.
        const uint id = replacesId != 0 ? replacesId : ++lastId_;
        QJsonObject hintsJson;
        Picture picture;
        for (auto it = hints.cbegin(); it != hints.cend(); ++it) {
            // Both spellings carry the picture; with both present, image_data is read last, since
            // the map orders its keys, and is the one rendered.
            if (it.key() == QLatin1String("image-data") || it.key() == QLatin1String("image_data")) {
                picture = readImageData(it.value().value<QDBusArgument>());
                hintsJson.insert(it.key(), pictureJson(picture));
            } else if (it.value().typeId() == QMetaType::UChar) {
                hintsJson.insert(it.key(), int(it.value().value<uchar>()));  // urgency is a byte
            } else {
                hintsJson.insert(it.key(), QJsonValue::fromVariant(it.value()));
            }
        }
        received.append(QJsonObject{{QStringLiteral("id"), int(id)},
                                    {QStringLiteral("appName"), appName},
                                    {QStringLiteral("appIcon"), appIcon},
                                    {QStringLiteral("summary"), summary},
                                    {QStringLiteral("body"), body},
                                    {QStringLiteral("actions"), QJsonArray::fromStringList(actions)},
                                    {QStringLiteral("hints"), hintsJson},
                                    {QStringLiteral("expireTimeout"), expireTimeout}});
        // A picture is drawn only when --render named a directory.
        if (!renderDir_.isEmpty())
            render(id, appIcon, summary, body, picture);
        return id;
    }
    QStringList GetCapabilities()
    {
        return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
    }
    // Closing only emits NotificationClosed with reason 3, closed by a call to CloseNotification;
    // the entry stays in received.
    void CloseNotification(uint id) { emit NotificationClosed(id, 3); }
    // QtDBus sends the return value first and the reference parameters after it, so the reply
    // reads name, vendor, version, spec version.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("Stampel tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("desktop_standin");
    }

signals:
    // These are emitted only by StandIn::Click and CloseNotification, never by Notify.
    void ActionInvoked(uint id, const QString& actionKey);
    void ActivationToken(uint id, const QString& token);
    void NotificationClosed(uint id, uint reason);

private:
    // A picture of the notification as a desktop's message list shows one.
    void render(uint id, const QString& appIcon, const QString& summary, const QString& body,
                const Picture& picture)
    {
        // A card 440 pixels wide: the icon in a 48-pixel square at (16, 16), text from x 80
        // leaving 16 at the right, so 344 pixels of text width.
        constexpr int kWidth = 440, kText = 440 - 80 - 16;
        QFont bold = QGuiApplication::font();
        bold.setPixelSize(15);
        bold.setBold(true);
        QFont plain = bold;
        plain.setBold(false);
        plain.setPixelSize(13);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        // Text is measured in a box 1000 pixels high before the card exists, so the card grows
        // with wrapped text: the body starts 6 below the title, and the card ends 18 below the
        // body, at least 80 tall.
        const QRect title = QFontMetrics(bold).boundingRect(QRect(80, 16, kText, 1000), flags, summary);
        const QRect text =
            QFontMetrics(plain).boundingRect(QRect(80, title.bottom() + 6, kText, 1000), flags, body);
        QImage card(kWidth, std::max(80, text.bottom() + 18), QImage::Format_ARGB32);
        card.fill(Qt::transparent);
        QPainter p(&card);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x30, 0x30));
        // Inset by one pixel so that the rounded edge is not cut off at the card's border.
        p.drawRoundedRect(card.rect().adjusted(1, 1, -1, -1), 12, 12);
        QImage icon = picture.image;
        // The image hint comes first; only without it is the named theme icon looked up, and a
        // name with no theme icon draws none.
        if (icon.isNull() && !appIcon.isEmpty())
            icon = QIcon::fromTheme(appIcon).pixmap(48, 48).toImage();
        if (!icon.isNull())
            p.drawImage(QRect(16, 16, 48, 48), icon);
        p.setFont(bold);
        p.setPen(Qt::white);
        p.drawText(QRect(80, 16, kText, title.height()), flags, summary);
        p.setFont(plain);
        p.setPen(QColor(0xdd, 0xdd, 0xdd));
        p.drawText(QRect(80, title.bottom() + 6, kText, text.height()), flags, body);
        p.end();
        // One file per id, so a replacement overwrites the earlier picture of the same id.
        card.save(QDir(renderDir_).filePath(QStringLiteral("notification-%1.png").arg(id)));
    }

    QString renderDir_;
    uint lastId_ = 0;
};

// ---------------------------------------------------------------------------
// The StatusNotifierItem watcher, and a host that reads every item.

// Hears one item's signals, each of which makes the host read it anew.
class ItemWatch : public QObject {
    Q_OBJECT
public:
    // Parented to the watcher, so it is freed with it, or earlier when its item unregisters.
    ItemWatch(std::function<void()> reread, QObject* parent) : QObject(parent), reread_(std::move(reread)) {}

public slots:
    // These must be real slots, because bus.connect reaches them through the SLOT macro by
    // signature.
    void changed() { reread_(); }
    void statusChanged(const QString&) { reread_(); }

private:
    std::function<void()> reread_;
};

class TrayWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    // Keys of state_, which holds registered items only, in service-name order since QMap keeps
    // its keys sorted.
    QStringList items() const { return state_.keys(); }
    // Always true: this process registers its own host name at start.
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    // Each item's last read properties with its service added; an item whose first read has not
    // finished shows only the service.
    QJsonArray itemsJson() const
    {
        QJsonArray out;
        for (auto it = state_.cbegin(); it != state_.cend(); ++it) {
            QJsonObject o = it.value();
            o.insert(QStringLiteral("service"), it.key());
            out.append(o);
        }
        return out;
    }
    // Sends Activate with x and y of 0 to the item's fixed path, without waiting for a reply.
    void activate(const QString& service)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                        QStringLiteral("org.kde.StatusNotifierItem"),
                                                        QStringLiteral("Activate"));
        m << 0 << 0;
        QDBusConnection::sessionBus().asyncCall(m);
    }

public slots:
    // QtDBus fills the trailing QDBusMessage itself; it is not part of the D-Bus signature, and
    // gives the caller's unique name for an item that registered a path.
    void RegisterStatusNotifierItem(const QString& serviceOrPath, const QDBusMessage& message)
    {
        // Items register a bus name, or an object path on their own connection.
        const QString service =
            serviceOrPath.startsWith(QLatin1Char('/')) ? message.service() : serviceOrPath;
        // A second registration of the same service empties its entry and sets up another watch
        // with its own connections.
        state_.insert(service, QJsonObject{});
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The watch owns the service watcher, so deleting the watch also stops watching the name.
        auto* watch = new ItemWatch([this, service] { read(service); }, this);
        // Gone with its bus name (the program ended, or took its icon away).
        auto* gone =
            new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForUnregistration, watch);
        // On unregistration the item leaves state_, so a read still in flight finds it gone and is
        // dropped.
        connect(gone, &QDBusServiceWatcher::serviceUnregistered, this, [this, watch](const QString& name) {
            state_.remove(name);
            watch->deleteLater();
            emit StatusNotifierItemUnregistered(name);
        });
        // The four change signals and NewStatus only start a full reread; their arguments are not
        // used.
        for (const char* signal : {"NewIcon", "NewAttentionIcon", "NewToolTip", "NewTitle"})
            bus.connect(service, QStringLiteral("/StatusNotifierItem"),
                        QStringLiteral("org.kde.StatusNotifierItem"), QString::fromLatin1(signal), watch,
                        SLOT(changed()));
        bus.connect(service, QStringLiteral("/StatusNotifierItem"),
                    QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("NewStatus"), watch,
                    SLOT(statusChanged(QString)));
        // The registration is announced before the first read finishes, so Items may show the item
        // for a moment with no properties.
        emit StatusNotifierItemRegistered(service);
        read(service);
    }
    // No host list is kept; hostRegistered answers true whatever is sent here.
    void RegisterStatusNotifierHost(const QString&) { emit StatusNotifierHostRegistered(); }

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    // Every property anew, as a host does when an item says it changed.
    void read(const QString& service)
    {
        // GetAll on the item's interface, asynchronously; each finished read replaces the whole
        // entry.
        QDBusMessage m = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("GetAll"));
        m << QStringLiteral("org.kde.StatusNotifierItem");
        auto* w = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
        connect(w, &QDBusPendingCallWatcher::finished, this, [this, service](QDBusPendingCallWatcher* call) {
            // deleteLater, not delete, because the watcher is still in the middle of emitting
            // finished.
            call->deleteLater();
            const QDBusMessage reply = call->reply();
            if (!state_.contains(service))
                return;
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                return;
            const QVariantMap props =
                qdbus_cast<QVariantMap>(reply.arguments().first().value<QDBusArgument>());
            QJsonObject o;
            // reads carries over from the previous entry plus one, so a test can wait for a
            // reread; the rest is built anew, so a property the item no longer reports disappears.
            o.insert(QStringLiteral("reads"),
                     state_.value(service).value(QStringLiteral("reads")).toInt() + 1);
            for (auto it = props.cbegin(); it != props.cend(); ++it) {
                const QString& key = it.key();
                if (key == QLatin1String("IconPixmap") || key == QLatin1String("AttentionIconPixmap")) {
                    QJsonArray pictures;
                    for (const Picture& p : readPixmaps(it.value().value<QDBusArgument>()))
                        pictures.append(pictureJson(p));
                    o.insert(key, pictures);
                } else if (key == QLatin1String("ToolTip")) {
                    const QDBusArgument arg = it.value().value<QDBusArgument>();
                    QString iconName, title, text;
                    arg.beginStructure();
                    arg >> iconName;
                    readPixmaps(arg);
                    arg >> title >> text;
                    arg.endStructure();
                    o.insert(QStringLiteral("ToolTipTitle"), title);
                    o.insert(QStringLiteral("ToolTipText"), text);
                } else if (it.value().canConvert<QString>()) {
                    o.insert(key, it.value().toString());
                }
            }
            state_.insert(service, o);
        });
    }

    QMap<QString, QJsonObject> state_;
};

// ---------------------------------------------------------------------------
// The test interface.

class StandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.stampel.StandIn")
public:
    // Only the one for the chosen mode is set; the other stays null.
    NotificationServer* server = nullptr;
    TrayWatcher* watcher = nullptr;

public slots:
    // What the server was sent, one JSON object each.
    QString Notifications() const
    {
        return server ? QString::fromUtf8(QJsonDocument(server->received).toJson(QJsonDocument::Compact))
                      : QStringLiteral("[]");
    }
    // A click on the notification's body: the token, then the default action.
    void Click(uint id, const QString& token)
    {
        if (!token.isEmpty())
            emit server->ActivationToken(id, token);
        emit server->ActionInvoked(id, QStringLiteral("default"));
    }
    // The items as the host last read them.
    QString Items() const
    {
        return watcher ? QString::fromUtf8(QJsonDocument(watcher->itemsJson()).toJson(QJsonDocument::Compact))
                       : QStringLiteral("[]");
    }
    // A left click on an item.
    void Activate(const QString& service) { watcher->activate(service); }
};

}  // namespace

int main(int argc, char** argv)
{
    // Pictures only: no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication rather than a core application, because rendering needs fonts, QPainter and
    // theme icons; the offscreen platform lets it start with no display.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "desktop_standin: no session bus\n");
        return 1;
    }
    StandIn standIn;
    if (mode == QLatin1String("notifications")) {
        // indexOf gives -1 when --render is absent; the directory is the argument after it, and
        // empty when there is none, which turns rendering off.
        const int render = args.indexOf(QStringLiteral("--render"));
        standIn.server = new NotificationServer(render > 0 ? args.value(render + 1) : QString());
        // The objects are registered before the name is claimed, so a client that sees the name
        // finds them already there.
        bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), standIn.server,
                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
        bus.registerObject(QStringLiteral("/StandIn"), &standIn, QDBusConnection::ExportAllSlots);
        if (!bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
            std::fprintf(stderr, "desktop_standin: the notification server's name is taken\n");
            return 1;
        }
    } else if (mode == QLatin1String("tray")) {
        standIn.watcher = new TrayWatcher;
        bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), standIn.watcher,
                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                               QDBusConnection::ExportAllProperties);
        bus.registerObject(QStringLiteral("/StandIn"), &standIn, QDBusConnection::ExportAllSlots);
        // The host's name carries the process id so that it is unique; both names must be claimed,
        // or the program ends with 1.
        if (!bus.registerService(QStringLiteral("org.kde.StatusNotifierHost-%1").arg(app.applicationPid())) ||
            !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
            std::fprintf(stderr, "desktop_standin: the watcher's name is taken\n");
            return 1;
        }
    } else {
        std::fprintf(stderr, "usage: desktop_standin notifications [--render DIR] | tray\n");
        return 2;
    }
    // Printed and flushed only once the names are held, so a test can wait for this line before it
    // sends anything.
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "desktop_standin.moc"
