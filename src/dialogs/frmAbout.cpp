#include "dialogs/frmAbout.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "base/colours.h"
#include "base/ending.h"
#include "base/seams.h"
#include "base/twips.h"
#include "dialogs/messagebox.h"
#include "dialogs/sysinfo.h"
#include "dialogs/urlopener.h"

namespace stampel {

namespace {

// Places and sizes are kept in twips, as the dialog was drawn, and turned into
// logical pixels here.
int px(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

QRect twipRect(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

QPointer<frmAbout>& openBox()
{
    static QPointer<frmAbout> box;
    return box;
}

const char* const kDescription = QT_TRANSLATE_NOOP(
    "stampel::frmAbout",
    "This program will automatically rename the specified input file at the specified time and "
    "frequency to a new file name consisting of the preamble text followed by the date in the "
    "format YYMMDD.EXT where EXT is the specified file extension.");

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Shrinks a word-wrapped label's font, a little at a time, until its text fits
// the label's fixed box: fonts wider than the one the dialog was drawn for
// would otherwise cut off the last lines.
void fitText(QLabel* label)
{
    QFont f = label->font();
    while (label->heightForWidth(label->width()) > label->height() && f.pointSizeF() > 6.0) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        label->setFont(f);
    }
}

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// One stroke of the etched separator: a filled strip of one of the palette's
// shades, so that it is etched on a dark desktop too.
void makeLine(QWidget* parent, int index, const QRect& place, QPalette::ColorRole colour)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line1"));
    line->setProperty("index", index);
    line->setGeometry(place);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(colour);
}

}  // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner, fixedDialogFlags())
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About Stampel"));
    setFixedSize(px(5865), px(3960));
    setModal(true);
    // The places of the controls were drawn for an 8.25 point font; a larger
    // default font would cut off the description and the notice.
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);
    buildControls();
    load();
    openBox() = this;
}

frmAbout::~frmAbout() = default;

void frmAbout::buildControls()
{
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    setWindowIcon(icon);

    // The picture box fits itself to the 32 by 32 pixel icon, drawn on the
    // dialog's own background.
    picIcon_ = makeLabel(this, "picIcon", QRect(px(240), px(240), 32, 32));
    picIcon_->setPixmap(icon.pixmap(32, 32));

    // The texts in the palette's own text colour: readable on light and dark
    // desktops alike.
    lblTitle_ = makeLabel(this, "lblTitle", twipRect(1050, 240, 4095, 480));
    QFont titleFont = lblTitle_->font();
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    lblTitle_->setFont(titleFont);

    lblVersion_ = makeLabel(this, "lblVersion", twipRect(1050, 720, 4095, 225));

    lblDescription_ = makeLabel(this, "lblDescription", twipRect(1050, 1080, 4095, 1005));
    lblDescription_->setWordWrap(true);
    lblDescription_->setText(tr(kDescription));
    fitText(lblDescription_);

    // The maker's web address, drawn as a link in the palette's link colour.
    Label1_ = makeLabel(this, "Label1", twipRect(1800, 2160, 4095, 255));
    setTextColour(Label1_, linkColour(palette()));
    QFont linkFont = Label1_->font();
    linkFont.setFamilies({QStringLiteral("MS Sans Serif"), linkFont.family()});
    linkFont.setPointSizeF(8.25);
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    Label1_->setFont(linkFont);
    Label1_->setCursor(Qt::PointingHandCursor);
    Label1_->setText(QStringLiteral(STAMPEL_MAKER_URL));
    Label1_->installEventFilter(this);

    // A dark line with a light one just below it makes an etched separator.
    makeLine(this, 1, QRect(px(225), px(2430), px(5657) - px(225) + 1, 1), QPalette::Mid);
    makeLine(this, 0, QRect(px(240), px(2445), px(5657) - px(240) + 1, 2), QPalette::Light);

    lblDisclaimer_ = makeLabel(this, "lblDisclaimer", twipRect(255, 2625, 3870, 1185));
    lblDisclaimer_->setWordWrap(true);

    cmdOK_ = new QPushButton(tr("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(twipRect(4245, 2745, 1467, 345));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    cmdSysInfo_ = new QPushButton(tr("&System Info..."), this);
    cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo_->setGeometry(twipRect(4260, 3195, 1452, 345));
    connect(cmdSysInfo_, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    setTabOrder(cmdOK_, cmdSysInfo_);
    cmdOK_->setFocus();
    // Esc closes the box through QDialog's own cancel handling.
}

// Everything that changes from one showing to the next is set here, each time
// a box is made: the version, and the year of the copyright notice.
void frmAbout::load()
{
    lblTitle_->setText(MessageBoxes::applicationTitle());
    lblVersion_->setText(versionText());
    const int year = appClock().now().year;
    lblDisclaimer_->setText(tr("Copyright \u00A9 %1 %2.\n"
                               "Warning: This program is provided as is, without warranty of any kind. "
                               "Its makers are not liable for any loss that may arise from its use.")
                                .arg(year)
                                .arg(QStringLiteral(STAMPEL_MAKER_NAME)));
    fitText(lblDisclaimer_);
}

QString frmAbout::versionText()
{
    return tr("Version %1.%2.%3")
        .arg(STAMPEL_VERSION_MAJOR)
        .arg(STAMPEL_VERSION_MINOR)
        .arg(STAMPEL_VERSION_PATCH);
}

void frmAbout::showAbout(QWidget* owner)
{
    // The owner may go away while the box is open (its children go with it),
    // so the box is held by a guarded pointer rather than on the stack.
    QPointer<frmAbout> box = new frmAbout(owner);
    execModal(*box, QDialog::Rejected);
    delete box.data();
}

void frmAbout::showFromTray()
{
    if (frmAbout* open = current())
        open->close();
    showAbout(nullptr);
}

frmAbout* frmAbout::current()
{
    frmAbout* box = openBox().data();
    return box && box->isVisible() ? box : nullptr;
}

void frmAbout::StartSysInfo()
{
    if (!sysinfo::startSystemInfoTool())
        MessageBoxes::show(this, tr("System Information Is Unavailable At This Time"), QMessageBox::NoIcon,
                           QMessageBox::Ok);
}

void frmAbout::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The desktop changed its colours while the box is open: the link follows.
    if (event->type() == QEvent::PaletteChange && Label1_)
        setTextColour(Label1_, linkColour(palette()));
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && Label1_->rect().contains(mouse->position().toPoint())) {
            Label1_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::Label1_Click()
{
    // The hourglass shows while the browser is being asked to start; it goes
    // back whatever the outcome, and a failure is not reported.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    openUrl(QUrl(QStringLiteral(STAMPEL_MAKER_URL)));
}

void frmAbout::setUrlOpener(UrlOpener opener)
{
    stampel::setUrlOpener(std::move(opener));
}

}  // namespace stampel
