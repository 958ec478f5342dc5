#include "session/frmDocument.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringListModel>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <memory>

#include "base/accessiblenames.h"
#include "base/accesskeys.h"
#include "base/appglobals.h"
#include "base/qtstrings.h"
#include "base/seams.h"
#include "base/translated.h"
#include "base/twips.h"
#include "dialogs/messagebox.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "history/reported.h"

namespace stampel {

namespace {

// The font the window was laid out for.
constexpr double kDesignPointSize = 8.25;

template <typename W>
W* make(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

// Measuring a text is the dearest part of making a window, and every session
// window shows the same texts in the same fonts: each is measured once, as
// its size hint or, given a width, as the size it needs at that width.
QSize measured(const QLabel* l, int width = -1)
{
    static QHash<QString, QSize> sizes;
    const QString key =
        l->font().key() + QLatin1Char('\n') + QString::number(width) + QLatin1Char('\n') + l->text();
    auto it = sizes.constFind(key);
    if (it == sizes.constEnd())
        it = sizes.insert(key, width < 0 ? l->sizeHint() : QSize(width, l->heightForWidth(width)));
    return it.value();
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* l = make<QLabel>(parent, name, geometry);
    // Measured as it shows once its buddy is set: the ampersand that marks
    // its access key hidden.
    l->setText(QString(text).remove(QLatin1Char('&')));
    // The design's sizes fit a smaller font than most desktops use: a label
    // grows to its text rather than cutting it.
    const QSize hint = measured(l);
    l->setText(text);
    l->setMinimumWidth(hint.width());
    l->resize(std::max(geometry.width(), hint.width()), std::max(geometry.height(), hint.height()));
    return l;
}

// The style's open folder, looked up once: the lookup searches the icon theme.
const QIcon& folderIcon()
{
    static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    return icon;
}

// The lists of the combo boxes are the same in every session window: one
// model each, shared (lists of their own would cost each window about 20 KB)
// by up to 64 combo boxes. A combo box that ends looks through every
// connection its list has: one list for thousands of windows would make
// closing them take time that grows with the square of their number. A list
// goes with the last combo box that used it. Nothing changes a list: a typed
// text is never added to it.
QStringListModel* sharedList(QComboBox* user, const char* name, const std::function<QStringList()>& items)
{
    constexpr int kUsersPerList = 64;
    struct Shared {
        QPointer<QStringListModel> list;
        std::shared_ptr<int> users;  // combo boxes that still use it
        int given = 0;
    };
    static QHash<QByteArray, Shared> lists;
    Shared& shared = lists[QByteArray(name)];
    if (!shared.list || shared.given >= kUsersPerList) {
        shared.list = new QStringListModel(items(), QCoreApplication::instance());
        shared.users = std::make_shared<int>(0);
        shared.given = 0;
    }
    ++shared.given;
    ++*shared.users;
    QStringListModel* list = shared.list;
    QObject::connect(user, &QObject::destroyed, list, [list, users = shared.users] {
        if (--*users == 0)
            delete list;
    });
    return list;
}

QComboBox* combo(QWidget* parent, const char* name, const QRect& geometry, bool editable)
{
    readComboBoxNames();  // before the box is made, or it keeps Qt's way of naming it
    auto* c = make<QComboBox>(parent, name, geometry);
    if (editable) {
        // Editable through a line edit of its own: setEditable(true) would do
        // the same, but also build the drop-down list's popup at once (it is
        // built when it first opens) and a completer that is then dropped.
        // The placeholder completer keeps the combo box from making one.
        static QPointer<QCompleter> placeholder;
        if (!placeholder)
            placeholder = new QCompleter(QCoreApplication::instance());
        auto* edit = new QLineEdit(c);
        edit->setCompleter(placeholder);
        c->setLineEdit(edit);
        // A typed text is the setting as it stands; it is never added to the
        // list, nor completed from it.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
    }
    return c;
}

// How much larger than the design a session window is, by the font, its
// resolution and the language it was measured in (frmDocument::extrasKey).
QHash<QString, QSize>& measuredExtras()
{
    static QHash<QString, QSize> extras;
    return extras;
}

}  // namespace

class frmDocument::NextLineLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (auto* doc = qobject_cast<frmDocument*>(parentWidget()))
            doc->nextLineInSight_ = true;
        QLabel::paintEvent(event);
    }
};

QString frmDocument::extrasKey() const
{
    return font().key() + QLatin1Char('\n') + QString::number(logicalDpiY()) + QLatin1Char('\n') +
        tr("&Activate") + QLatin1Char('\n') + descriptionText(kDateFormatTexts[0]);
}

QString frmDocument::descriptionText(std::string_view dateFormat)
{
    return tr("This program will automatically rename the specified input file at "
              "the specified time and frequency to a new file name consisting of "
              "the preamble text followed by the date in the format %1.EXT "
              "where EXT is the specified file extension.")
        .arg(QString::fromLatin1(dateFormat.data(), static_cast<qsizetype>(dateFormat.size())));
}

QRect frmDocument::twips(int left, int top, int width, int height) const
{
    // Places and sizes are kept in twips, as the window was designed, and
    // grow with the font as a dialog's units do.
    const auto px = [this](int t) { return static_cast<int>(t * scale_ / kTwipsPerPixel); };
    return {px(left), px(top), px(width), px(height)};
}

// The frequency list's words (kFrequencyTexts), for lupdate.
[[maybe_unused]] constexpr const char* kFrequencyWords[] = {
    QT_TRANSLATE_NOOP("stampel::Frequencies", "Daily"),
    QT_TRANSLATE_NOOP("stampel::Frequencies", "Sunday"),
    QT_TRANSLATE_NOOP("stampel::Frequencies", "Monday"),
    QT_TRANSLATE_NOOP("stampel::Frequencies", "Tuesday"),
    QT_TRANSLATE_NOOP("stampel::Frequencies", "Wednesday"),
    QT_TRANSLATE_NOOP("stampel::Frequencies", "Thursday"),
    QT_TRANSLATE_NOOP("stampel::Frequencies", "Friday"),
    QT_TRANSLATE_NOOP("stampel::Frequencies", "Saturday"),
    QT_TRANSLATE_NOOP("stampel::Frequencies", "Weekdays"),
    QT_TRANSLATE_NOOP("stampel::Frequencies", "Weekends")};

QSize frmDocument::designSize() const
{
    const QRect design = twips(0, 0, 7815, 4815);
    return {design.width() + extraWidth_, design.height() + extraHeight_};
}

frmDocument::frmDocument(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDocument"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window was laid out for an 8-point dialog font at 96 dots an inch;
    // it keeps the desktop's font, as large as the user chose it, and its
    // layout grows by as much. (It is named only once it is in its frame.)
    const double pixels = QFontInfo(font()).pointSizeF() * logicalDpiY() / 72.0;
    const double designPixels = kDesignPointSize * 96.0 / 72.0;
    scale_ = pixels > designPixels ? pixels / designPixels : 1.0;

    Timer1 = new MinuteTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &MinuteTimer::timeout, this, &frmDocument::Timer1_Timer);
    // An idle session renames nothing, but what its line says of the disk is
    // looked at again each minute all the same.
    connect(Timer1, &MinuteTimer::minutePassed, this, [this] { replanAt(Timer1->stamp().wall); });
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Every session window of a run has the same size in the same font and
    // language: the first one made measures it.
    const auto known = measuredExtras().constFind(extrasKey());
    if (known != measuredExtras().constEnd()) {
        extraWidth_ = known->width();
        extraHeight_ = known->height();
    } else {
        makeControls();
    }
    // The model starts as new controls show it; the plan follows when the
    // event loop next runs, after whatever fills the new window.
    schedulePlan();
    globals().SettingsChanged = false;
}

void frmDocument::makeControls()
{
    if (made_ || making_)
        return;
    making_ = true;
    // Made on the way, the controls only show what the model holds: the
    // settings have not changed for it.
    const bool settingsChanged = globals().SettingsChanged;

    Frame1 = make<QGroupBox>(this, "Frame1", twips(120, 120, 3255, 2985));
    Frame1->setTitle(tr("File Details:"));
    Label1 = label(Frame1, "Label1", tr("&Input file:"), twips(240, 360, 645, 195));
    Text1 = make<QLineEdit>(Frame1, "Text1", twips(240, 600, 2175, 285));
    Text1->setToolTip(tr("File to be renamed"));
    cmdInput = make<QToolButton>(Frame1, "cmdInput", twips(2520, 600, 495, 285));
    // A picture button without caption or tooltip: a small open folder.
    cmdInput->setIcon(folderIcon());
    cmdInput->setIconSize(QSize(16, 16));
    Label7 = label(Frame1, "Label7", tr("New filename &preamble:"), twips(240, 1005, 2295, 255));
    txtPreAmble = make<QLineEdit>(Frame1, "txtPreAmble", twips(240, 1200, 2175, 285));
    txtPreAmble->setMaxLength(40);
    txtPreAmble->setToolTip(tr("Text to appear in front of new file name"));
    Label3 = label(Frame1, "Label3", tr("New filename e&xtension:"), twips(240, 1590, 1935, 255));
    Text2 = make<QLineEdit>(Frame1, "Text2", twips(240, 1800, 615, 285));
    Text2->setMaxLength(3);
    Text2->setToolTip(tr("New file extention (without the \".\")"));

    Frame2 = make<QGroupBox>(this, "Frame2", twips(3600, 120, 3975, 2985));
    Frame2->setTitle(tr("Timer Settings:"));
    Label6 = label(Frame2, "Label6", tr("Rename at &time:"), twips(240, 360, 1575, 255));
    cboHour = combo(Frame2, "cboHour", twips(240, 600, 855, 315), true);
    cboHour->setToolTip(tr("Hour"));
    Label5 = label(Frame2, "Label5", QStringLiteral(":"), twips(1150, 600, 135, 255));
    QFont bold = Label5->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75 * scale_);
    Label5->setFont(bold);
    cboMin = combo(Frame2, "cboMin", twips(1270, 600, 855, 315), true);
    cboMin->setToolTip(tr("Minute"));
    cboAmPm = combo(Frame2, "cboAmPm", twips(2280, 600, 635, 315), true);
    cboAmPm->setToolTip(tr("AM/PM"));
    Label4 = label(Frame2, "Label4", tr("Fre&quency:"), twips(240, 1080, 975, 255));
    Combo1 = combo(Frame2, "Combo1", twips(240, 1320, 1455, 315), false);
    Combo1->setToolTip(tr("How often should the file be renamed?"));
    cmdActivate = make<QPushButton>(Frame2, "cmdActivate", twips(120, 1800, 1200, 375));
    cmdActivate->setText(tr("&Activate"));
    cmdActivate->setToolTip(tr("Start/Stop the timer"));

    // The description names the date format chosen; it is measured with the
    // longest one.
    Label2 = label(this, "Label2", descriptionText(kDateFormatTexts[2]), twips(240, 3690, 7215, 615));
    Label2->setWordWrap(true);
    Label2->setMinimumWidth(0);
    Label2->setGeometry(twips(240, 3690, 7215, 615));
    // The designed three lines of description take four or more in most
    // desktop fonts: the window grows rather than cutting the text off.
    extraHeight_ = std::max(0, measured(Label2, Label2->width()).height() - Label2->height());
    Label2->resize(Label2->width(), Label2->height() + extraHeight_);
    Label2->setText(descriptionText(kDateFormatTexts[0]));

    // Load: the lists and their first selections.
    // Shown in the language of the windows; the session keeps the position.
    Combo1->setModel(sharedList(Combo1, "frequencies", [] {
        QStringList frequencies;
        for (const std::string_view f : kFrequencyTexts)
            frequencies.append(QCoreApplication::translate("stampel::Frequencies", std::string(f).c_str()));
        return frequencies;
    }));
    Combo1->setCurrentIndex(0);
    cboHour->setModel(sharedList(cboHour, "hours", [] {
        QStringList hours;
        for (int h = 1; h <= 12; ++h)
            hours.append(QString::number(h));
        return hours;
    }));
    cboHour->setCurrentIndex(-1);
    cboHour->setEditText(tr("Hour", "placeholder"));
    cboMin->setModel(sharedList(cboMin, "minutes", [] {
        QStringList minutes;
        for (int m = 0; m < 60; m += 5)
            minutes.append(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        return minutes;
    }));
    cboMin->setCurrentIndex(-1);
    cboMin->setEditText(tr("Min"));
    cboAmPm->setModel(sharedList(cboAmPm, "amPm", [] {
        return QStringList{QStringLiteral("AM"), QStringLiteral("PM")};
    }));
    cboAmPm->setCurrentIndex(0);

    // Every edit marks the settings as changed; typing into a combo box's text
    // field does not, choosing one of its items does.
    for (QLineEdit* e : {Text1, Text2, txtPreAmble})
        connect(e, &QLineEdit::textChanged, this, &frmDocument::markChanged);
    for (QComboBox* c : {cboHour, cboMin, cboAmPm, Combo1}) {
        connect(c, &QComboBox::activated, this, [this, c] {
            // Qt also reports a typed text that matches an item as activated,
            // once typing ends; typing is no choice. A choice from the list
            // puts the item's text into the field, so the field no longer
            // counts as typed then.
            if (c->lineEdit() && c->lineEdit()->isModified())
                return;
            markChanged();
        });
    }
    connect(cmdActivate, &QPushButton::clicked, this, &frmDocument::cmdActivate_Click);
    connect(cmdInput, &QToolButton::clicked, this, &frmDocument::cmdInput_Click);
    createScheduleControls();
    measuredExtras().insert(extrasKey(), QSize(extraWidth_, extraHeight_));

    making_ = false;
    made_ = true;
    if (!accessKeysLive_)
        stampel::setAccessKeysLive(this, false);
    // The controls show the model, and the plan once there is one.
    showValues();
    if (planShown_)
        showPlan();
    // Made in a window already seen, they show now; otherwise with it.
    if (isVisible()) {
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow())
                w->show();
        nextLineInSight_ = true;
        layOutNextLine();
    }
    globals().SettingsChanged = settingsChanged;
}

bool frmDocument::event(QEvent* event)
{
    // In its frame, a window is made as its frame is about to be activated,
    // before the frame gives the focus to one of its controls.
    if (event->type() == QEvent::ParentChange) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(frame, &QMdiSubWindow::aboutToActivate, this, &frmDocument::makeControls,
                    Qt::UniqueConnection);
    }
    // The controls have shown by now, each at its size.
    if (event->type() == QEvent::Show) {
        nextLineInSight_ = true;
        layOutNextLine();
    }
    return QWidget::event(event);
}

void frmDocument::paintEvent(QPaintEvent* /*event*/)
{
    // Some of the window came into view: its controls are made once this
    // painting is done, and paint themselves then.
    if (made_ || makeQueued_)
        return;
    makeQueued_ = true;
    QMetaObject::invokeMethod(this, &frmDocument::makeControls, Qt::QueuedConnection);
}

void frmDocument::createScheduleControls()
{
    // The date in the new name, and what a taken name does, with the file's details.
    Label8 = label(Frame1, "Label8", tr("&Date format:"), twips(240, 2250, 1035, 255));
    cboDateFormat = combo(Frame1, "cboDateFormat", twips(1320, 2190, 1455, 315), false);
    cboDateFormat->setToolTip(tr("How the date is written in the new file name"));
    for (const std::string_view f : kDateFormatTexts)
        cboDateFormat->addItem(QString::fromLatin1(f.data(), static_cast<qsizetype>(f.size())));
    cboDateFormat->setCurrentIndex(0);
    chkAddCounter = make<QCheckBox>(Frame1, "chkAddCounter", twips(240, 2610, 2895, 255));
    chkAddCounter->setText(tr("Add a &counter to a taken name"));
    chkAddCounter->setToolTip(
        tr("When the day's new name is taken, rename to the first free name "
           "with a counter instead of not renaming"));

    // Rename Now and Check beside Activate, and catching up below them.
    cmdRenameNow = make<QPushButton>(Frame2, "cmdRenameNow", twips(1380, 1800, 1200, 375));
    cmdRenameNow->setText(tr("Rename &Now"));
    cmdRenameNow->setToolTip(tr("Rename the input file now, with today's date"));
    cmdCheck = make<QPushButton>(Frame2, "cmdCheck", twips(2640, 1800, 1200, 375));
    cmdCheck->setText(tr("Chec&k"));
    cmdCheck->setToolTip(tr("Look now for every reason the next rename could fail"));
    // The design's widths fit a smaller font than most desktops use: the
    // buttons grow to their texts, each after the one before.
    int buttonLeft = cmdActivate->x();
    for (QPushButton* b : {cmdActivate, cmdRenameNow, cmdCheck}) {
        const int width = std::max(
            {b->width(), b->sizeHint().width(), b->fontMetrics().horizontalAdvance(tr("Deactivate")) + 16});
        b->setGeometry(std::max(buttonLeft, b->x()), b->y(), width, b->height());
        buttonLeft = b->geometry().right() + 1 + twips(0, 0, 60, 0).width();
    }
    chkCatchUp = make<QCheckBox>(Frame2, "chkCatchUp", twips(120, 2400, 3735, 255));
    chkCatchUp->setText(tr("Catch &up a missed rename the same day"));
    chkCatchUp->setToolTip(
        tr("Rename as soon as possible when the computer was off or asleep, "
           "or Stampel was not running, at the set time"));
    chkCatchUp->setChecked(true);
    // The design's widths fit a smaller font than most desktops use.
    for (QCheckBox* box : {chkAddCounter, chkCatchUp})
        box->resize(std::max(box->width(), box->sizeHint().width()),
                    std::max(box->height(), box->sizeHint().height()));

    lblNext = make<NextLineLabel>(this, "lblNext", twips(240, 3195, 7215, 435));
    lblNext->setTextFormat(Qt::RichText);
    lblNext->setWordWrap(true);
    lblNext->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    mnuRenameNow = new QAction(tr("Rename &Now"), this);
    mnuRenameNow->setObjectName(QStringLiteral("mnuRenameNow"));
    mnuActivate = new QAction(tr("&Activate"), this);
    mnuActivate->setObjectName(QStringLiteral("mnuActivate"));
    mnuCheck = new QAction(tr("Chec&k"), this);
    mnuCheck->setObjectName(QStringLiteral("mnuCheck"));
    mnuUndoLast = new QAction(tr("&Undo the last rename"), this);
    mnuUndoLast->setObjectName(QStringLiteral("mnuUndoLast"));
    addAction(mnuRenameNow);
    addAction(mnuActivate);
    addAction(mnuCheck);
    addAction(mnuUndoLast);
    connect(mnuRenameNow, &QAction::triggered, this, &frmDocument::cmdRenameNow_Click);
    connect(mnuActivate, &QAction::triggered, this, &frmDocument::cmdActivate_Click);
    connect(mnuCheck, &QAction::triggered, this, &frmDocument::cmdCheck_Click);
    connect(mnuUndoLast, &QAction::triggered, this, &frmDocument::mnuUndoLast_Click);
    connect(cmdRenameNow, &QPushButton::clicked, this, &frmDocument::cmdRenameNow_Click);
    connect(cmdCheck, &QPushButton::clicked, this, &frmDocument::cmdCheck_Click);

    // Choices mark the settings as changed as the other controls do.
    connect(cboDateFormat, &QComboBox::activated, this, &frmDocument::markChanged);
    for (QCheckBox* box : {chkAddCounter, chkCatchUp})
        connect(box, &QCheckBox::toggled, this, &frmDocument::markChanged);

    // Everything the next-run line reads, typed or chosen, set by a person or
    // by the settings file.
    for (QLineEdit* e : {Text1, Text2, txtPreAmble})
        connect(e, &QLineEdit::textChanged, this, &frmDocument::settingsEdited);
    for (QComboBox* c : {cboHour, cboMin, cboAmPm, Combo1, cboDateFormat}) {
        connect(c, &QComboBox::currentIndexChanged, this, &frmDocument::settingsEdited);
        connect(c, &QComboBox::editTextChanged, this, &frmDocument::settingsEdited);
    }
    for (QCheckBox* box : {chkAddCounter, chkCatchUp})
        connect(box, &QCheckBox::toggled, this, &frmDocument::settingsEdited);

    createTidyControls();
    fitLongerTexts();
    setUpKeyboardAndNames();
}

// Texts longer than the design's in another language move what follows
// them on the row and widen their frame, the frame beside it and the window;
// texts that fit leave the design as it is.
void frmDocument::fitLongerTexts()
{
    // In English the design stands as it always has, whatever the font.
    if (tr("&Activate") == QLatin1String("&Activate"))
        return;
    const int gap = twips(0, 0, 60, 0).width();
    // The frequency list as wide as its longest word needs, beyond the
    // design's room for "Wednesday"; the Tidy button beside it moves along.
    int longest = 0;
    for (int i = 0; i < Combo1->count(); ++i)
        longest = std::max(longest, Combo1->fontMetrics().horizontalAdvance(Combo1->itemText(i)));
    const int more = longest - Combo1->fontMetrics().horizontalAdvance(QStringLiteral("Wednesday"));
    if (more > 0) {
        Combo1->resize(Combo1->width() + more, Combo1->height());
        cmdTidy->move(std::max(cmdTidy->x(), Combo1->geometry().right() + 1 + gap), cmdTidy->y());
    }
    if (Label8->geometry().right() + gap >= cboDateFormat->x())
        cboDateFormat->move(Label8->geometry().right() + 1 + gap, cboDateFormat->y());
    const int margin = twips(0, 0, 120, 0).width();
    const int designRight = Frame2->geometry().right();
    int shift = 0;
    for (QGroupBox* frame : {Frame1, Frame2}) {
        frame->move(frame->x() + shift, frame->y());
        int needed = frame->width();
        for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            needed = std::max(needed, w->geometry().right() + 1 + margin);
        shift += needed - frame->width();
        frame->resize(needed, frame->height());
    }
    extraWidth_ = std::max(0, Frame2->geometry().right() - designRight);
    for (QLabel* l : {lblNext, Label2})
        l->resize(l->width() + extraWidth_, l->height());
}

void frmDocument::markChanged()
{
    globals().SettingsChanged = true;
}

void frmDocument::cmdActivate_Click()
{
    runReported(ctx::Session, [this] {
        globals().SettingsChanged = true;
        const bool activating = !isActive();
        if (const auto refusal = activationRefusal(model_, activating)) {
            MessageBoxes::show(this, translated(refusalMessage(*refusal, model_)));
            return;
        }
        if (activating) {
            model_.active = true;
            Timer1->start();
            AddToHistory(IconInfo, entry::activated(nowTimestamp(), fromQ(caption())));
            // The first tick comes at once, with none before it: a rename
            // missed earlier today is caught up now, and the minute of
            // activation is not taken for a due minute.
            model_.previousTick.reset();
            Timer1_Timer();
        } else {
            model_.active = false;
            Timer1->stop();
            AddToHistory(IconInfo, entry::deactivated(nowTimestamp(), fromQ(caption())));
            replanAt(appClock().now());
        }
    });
}

void frmDocument::closeEvent(QCloseEvent* event)
{
    // A session window closes whatever the answer; its closing step runs once.
    // Only a program told to end while the step asked keeps it open: the exit
    // saving then still writes its session, and the closing steps close it.
    if (!unloaded_) {
        unloaded_ = true;
        Timer1->stop();
        if (!Form_Unload()) {
            event->ignore();
            return;
        }
    }
    closed_ = true;
    event->accept();
}

}  // namespace stampel
