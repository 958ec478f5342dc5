#include "app/mainwindow/imagelist.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <mutex>
#include <utility>

#include "core/error.h"

// The icons are built into the static GUI library; the program must ask for
// them, or the linker leaves them out.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace stampel {

namespace {

// The scale the pictures are drawn for: each is drawn afresh at it, in the
// 16 by 16 units it was designed in, so that it is as sharp at 1.5 or 2 as
// at 1 (a 16-pixel picture scaled up would be soft).
qreal& drawScale()
{
    static qreal scale = 1;
    return scale;
}

// A clear picture, and a painter on it in the design's units. Around its
// drawing every picture is clear: on a dark history pane or toolbar no light
// tile shows.
QPixmap blank()
{
    const qreal scale = drawScale();
    const int side = qRound(16 * scale);
    QPixmap p(side, side);
    p.fill(Qt::transparent);
    p.setDevicePixelRatio(scale);
    return p;
}

QPixmap drawNew()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    g.drawPolygon(QPolygonF({{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}));
    g.drawPolyline(QPolygonF({{10, 1}, {10, 4}, {13, 4}}));
    return p;
}

QPixmap drawOpen()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setPen(QColor(128, 96, 0));
    g.setBrush(QColor(255, 220, 80));
    g.drawPolygon(QPolygonF({{1, 4}, {5, 4}, {6, 5}, {12, 5}, {12, 13}, {1, 13}}));
    g.setBrush(QColor(255, 240, 150));
    g.drawPolygon(QPolygonF({{3, 8}, {15, 8}, {12, 13}, {1, 13}}));
    return p;
}

QPixmap drawSave()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(QColor(40, 60, 140));
    g.drawRect(1, 1, 13, 13);
    g.setBrush(Qt::white);
    g.drawRect(4, 1, 7, 5);
    g.setBrush(QColor(192, 192, 192));
    g.drawRect(4, 9, 7, 5);
    return p;
}

QPixmap drawNetworkDrive()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(QColor(192, 192, 192));
    g.drawRect(1, 3, 13, 5);
    g.setPen(QColor(0, 160, 0));
    g.drawPoint(11, 5);
    g.setPen(QPen(Qt::black, 1));
    g.drawLine(7, 9, 7, 12);
    g.drawLine(2, 13, 13, 13);
    return p;
}

QPixmap drawHelp()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(200, 160, 0), 2.2));
    QPainterPath q;
    q.moveTo(4.5, 5);
    q.cubicTo(4.5, 0.5, 11.5, 0.5, 11.5, 5);
    q.cubicTo(11.5, 7.5, 8, 7.5, 8, 10.5);
    g.drawPath(q);
    g.setBrush(QColor(200, 160, 0));
    g.setPen(Qt::NoPen);
    g.drawEllipse(QPointF(8, 13.5), 1.4, 1.4);
    return p;
}

QPixmap drawError()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(128, 0, 0));
    g.setBrush(QColor(220, 0, 0));
    g.drawEllipse(QRectF(1, 1, 14, 14));
    g.setPen(QPen(Qt::white, 2));
    g.drawLine(QPointF(5, 5), QPointF(11, 11));
    g.drawLine(QPointF(11, 5), QPointF(5, 11));
    return p;
}

QPixmap drawBalloon(QChar letter)
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    QPainterPath b;
    b.addRoundedRect(QRectF(1, 1, 14, 10), 4, 4);
    b.moveTo(4, 10.5);
    b.lineTo(3, 15);
    b.lineTo(8, 10.5);
    g.drawPath(b.simplified());
    g.setPen(QColor(0, 0, 200));
    QFont f = g.font();
    f.setPixelSize(9);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRectF(1, 1, 14, 10), Qt::AlignCenter, QString(letter));
    return p;
}

QPixmap drawWarning()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::black);
    g.setBrush(QColor(255, 220, 0));
    g.drawPolygon(QPolygonF({{8, 1}, {15, 14.5}, {1, 14.5}}));
    g.setPen(QPen(Qt::black, 1.6));
    g.drawLine(QPointF(8, 5), QPointF(8, 10));
    g.drawPoint(QPointF(8, 12.5));
    return p;
}

std::array<QPixmap, ImageList::Count> drawAll(qreal scale)
{
    if (scale <= 0)
        scale = qApp ? qApp->devicePixelRatio() : 1.0;
    drawScale() = scale;
    return {drawNew(),
            drawOpen(),
            drawSave(),
            drawNetworkDrive(),
            drawHelp(),
            drawError(),
            drawBalloon(QLatin1Char('i')),
            drawBalloon(QLatin1Char('?')),
            drawWarning()};
}

}  // namespace

ImageList::ImageList(QObject* parent, qreal scale) : QObject(parent), pictures_(drawAll(scale))
{
    setObjectName(QStringLiteral("imlToolbarIcons"));
}

const QPixmap& ImageList::picture(int index) const
{
    if (index < 1 || index > Count)
        throw Failure(Error{35600, "Index out of bounds"});
    return pictures_[static_cast<std::size_t>(index - 1)];
}

QString ImageList::key(int index) const
{
    static const char* const keys[] = {"New", "Open", "Save", "Map Network Drive", "Help"};
    if (index < 1 || index > 5)
        return {};
    return QString::fromLatin1(keys[index - 1]);
}

namespace {

// The sizes the program icon is drawn in, each a picture of its own.
constexpr std::array<QSize, 6> kProgramIconSizes{QSize(16, 16), QSize(24, 24), QSize(32, 32),
                                                 QSize(48, 48), QSize(64, 64), QSize(128, 128)};

// Each is read by the PNG reader built into Qt, named outright: a reader left
// to find the format asks every image format plugin first, loading each and
// the libraries behind it.
QImage readProgramIconPicture(std::size_t index)
{
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(kProgramIconSizes[index].width()), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Pictures read ahead (readApplicationIconAhead), each taken by the first
// icon that asks for it.
struct PicturesReadAhead {
    std::mutex mutex;
    std::array<QImage, kProgramIconSizes.size()> pictures;
};

PicturesReadAhead& picturesReadAhead()
{
    static PicturesReadAhead ahead;
    return ahead;
}

// The program's icon, its pictures read when first asked for (or taken from
// those read ahead). A window's title bar wants one size, and Wayland and the
// offscreen platform show no window icon at all: reading all six at start
// (the 128-pixel one most of all) cost the start-up about a millisecond.
// Every answer is that of an icon holding all six, as each request is
// answered from the picture such an icon would pick: the smallest at least as
// large as asked for, else the largest.
class ProgramIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // The pictures are all of scale 1: the one picked depends on the size
    // alone, and the caller sets the scale of what it is given.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        read(pick(size));
        return loaded_.pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal scale = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        QSize actual = kProgramIconSizes[pick(size)];
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        return {kProgramIconSizes.begin(), kProgramIconSizes.end()};
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("StampelProgramIcon"); }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

private:
    static std::size_t pick(const QSize& size)
    {
        const qint64 wanted = qint64(size.width()) * size.height();
        for (std::size_t i = 0; i < kProgramIconSizes.size(); ++i) {
            if (qint64(kProgramIconSizes[i].width()) * kProgramIconSizes[i].height() >= wanted)
                return i;
        }
        return kProgramIconSizes.size() - 1;
    }

    void read(std::size_t index)
    {
        if (read_[index])
            return;
        read_[index] = true;
        QImage picture;
        {
            PicturesReadAhead& ahead = picturesReadAhead();
            const std::lock_guard<std::mutex> hold(ahead.mutex);
            picture = std::exchange(ahead.pictures[index], QImage());
        }
        if (picture.isNull())
            picture = readProgramIconPicture(index);
        loaded_.addPixmap(QPixmap::fromImage(std::move(picture)));
    }

    QIcon loaded_;
    std::array<bool, kProgramIconSizes.size()> read_{};
};

}  // namespace

QIcon newApplicationIcon()
{
    // The pictures built into the program, the same as the installed theme
    // icon: looking that up in the icon theme searches the theme's folders,
    // a third of the start-up's own work.
    initIconResources();
    return QIcon(new ProgramIconEngine);
}

QIcon applicationIcon()
{
    static const QIcon icon = newApplicationIcon();
    return icon;
}

void readApplicationIconAhead()
{
    initIconResources();
    PicturesReadAhead& ahead = picturesReadAhead();
    for (std::size_t i = 0; i < kProgramIconSizes.size(); ++i) {
        QImage picture = readProgramIconPicture(i);
        const std::lock_guard<std::mutex> hold(ahead.mutex);
        ahead.pictures[i] = std::move(picture);
    }
}

}  // namespace stampel
