#include "app/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/appcontext.h"
#include "app/imagelist.h"
#include "app/trayicon.h"
#include "history/entrytext.h"
#include "history/historypane.h"
#include "session/frmDocument.h"

namespace stampel {

namespace {

frmMain* g_main = nullptr;

constexpr int px(double twips) { return static_cast<int>(twips / kTwipsPerPixel + 0.5); }

}  // namespace

QSettings frmMain::placementStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Stampel"),
                     QStringLiteral("Stampel"));
}

frmMain* mainForm()
{
    return g_main;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Stampel"));
    setWindowIcon(applicationIcon());
    setGeometry(px(465), px(825), px(8325), px(5865));

    imlToolbarIcons = new ImageList(this);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(mdiArea, 1);

    // Picture1 hosts the history pane along the bottom edge.
    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(px(1335));
    Picture1->installEventFilter(this);
    layout->addWidget(Picture1);
    rtbHistory = new HistoryPane(
        [this](int index) { return imlToolbarIcons->picture(index); }, Picture1);
    setHistoryPane(rtbHistory);
    setCentralWidget(central);

    createMenus();
    createToolBar();
    createStatusBar();

    tray = new TrayIcon(this);
    connect(tray, &TrayIcon::doubleClicked, this, &frmMain::trayDoubleClicked);
    connect(tray, &TrayIcon::contextRequested, this, &frmMain::trayContextRequested);
}

frmMain::~frmMain()
{
    if (g_main == this)
        g_main = nullptr;
}

void frmMain::reportError(const char* context, const Error& e)
{
    AddToHistory(IconError, entry::error(nowTimestamp(), context, e));
}

void frmMain::Form_Load(const QString& commandLine)
{
    try {
        AddToHistory(IconInfo, entry::programStarted(nowTimestamp()));
        DocumentCount = 0;
        tray->add();
        try {
            applyPlacement(readPlacement());
        } catch (const Failure& f) {
            // A broken stored placement is reported, and the window opens at
            // the default place. Stopping here would leave the sessions
            // unread, and the exit saving would then write an empty set over
            // the default settings file.
            reportError(ctx::LoadingProgram, f.error);
            applyPlacement(Placement{});
        }
        startupLoading(commandLine);
    } catch (const Failure& f) {
        reportError(ctx::LoadingProgram, f.error);
    } catch (const std::exception& e) {
        reportError(ctx::LoadingProgram, Error{51, e.what()});
    }
}

frmMain::Placement frmMain::readPlacement()
{
    QSettings s = placementStore();
    s.beginGroup(QStringLiteral("Settings"));
    // All four are read before any is applied.
    const QString texts[4] = {s.value(QStringLiteral("MainLeft"), QStringLiteral("1000")).toString(),
                              s.value(QStringLiteral("MainTop"), QStringLiteral("1000")).toString(),
                              s.value(QStringLiteral("MainWidth"), QStringLiteral("8000")).toString(),
                              s.value(QStringLiteral("MainHeight"), QStringLiteral("6500")).toString()};
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = static_cast<double>(texts[i].trimmed().toFloat(&ok));
        if (!ok)
            throw Failure(Error{13, "Type mismatch"});
    }
    return {values[0], values[1], values[2], values[3]};
}

void frmMain::storePlacement(const QRect& frame)
{
    QSettings s = placementStore();
    s.beginGroup(QStringLiteral("Settings"));
    s.setValue(QStringLiteral("MainLeft"), QString::number(frame.x() * kTwipsPerPixel));
    s.setValue(QStringLiteral("MainTop"), QString::number(frame.y() * kTwipsPerPixel));
    s.setValue(QStringLiteral("MainWidth"), QString::number(frame.width() * kTwipsPerPixel));
    s.setValue(QStringLiteral("MainHeight"), QString::number(frame.height() * kTwipsPerPixel));
    s.sync();
}

void frmMain::applyPlacement(const Placement& p)
{
    QRect r(px(p.left), px(p.top), std::max(px(p.width), 1), std::max(px(p.height), 1));
    // A window placed wholly off every screen (a monitor that has gone) comes
    // back onto the primary screen; otherwise the stored place stands.
    bool visible = false;
    for (const QScreen* screen : QGuiApplication::screens())
        visible = visible || screen->availableGeometry().intersects(r);
    if (!visible) {
        if (const QScreen* primary = QGuiApplication::primaryScreen()) {
            const QRect avail = primary->availableGeometry();
            r.setSize(r.size().boundedTo(avail.size()));
            r.moveTopLeft(avail.topLeft());
        }
    }
    move(r.topLeft());
    resize(r.size());
}

frmDocument* frmMain::NewSessionWindow()
{
    ++DocumentCount;
    auto* doc = new frmDocument;
    // Adding a window, the frame looks through all it holds for windows that
    // stay on top, to put the new one under them, and for each window it
    // holds it walks its whole list again: opening many windows takes time
    // that grows with the cube of their number. A window added as staying on
    // top itself is raised without that search, as the search would have
    // raised it with no window on top; the hint goes at once, leaving the
    // window as any other.
    const QList<QMdiSubWindow*> subs = mdiArea->subWindowList();
    const bool noneOnTop = std::none_of(subs.cbegin(), subs.cend(), [](const QMdiSubWindow* s) {
        return s->windowFlags() & Qt::WindowStaysOnTopHint;
    });
    QMdiSubWindow* sub = mdiArea->addSubWindow(doc, noneOnTop ? Qt::SubWindow | Qt::WindowStaysOnTopHint
                                                              : Qt::WindowFlags());
    if (noneOnTop)
        sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowStaysOnTopHint);
    sub->setWindowIcon(applicationIcon());
    sub->resize(doc->designSize());
    if (batchDepth_ > 0) {
        sub->setEnabled(false);
        batchWindows_.append(sub);
    }
    doc->show();
    // Named once it is in place: the frame measures its title afresh at every
    // step above, where an untitled window costs nothing.
    doc->setCaption(QStringLiteral("File Stampel %1").arg(DocumentCount));
    return doc;
}

QList<frmDocument*> frmMain::sessionWindows() const
{
    QList<frmDocument*> out;
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* doc = qobject_cast<frmDocument*>(sub->widget()))
            out.append(doc);
    }
    return out;
}

frmDocument* frmMain::activeSession() const
{
    QMdiSubWindow* sub = mdiArea->activeSubWindow();
    if (!sub) {
        // The active child may be unset while the frame itself is not active
        // (hidden in the tray, or offscreen): the current one still counts.
        sub = mdiArea->currentSubWindow();
    }
    return sub ? qobject_cast<frmDocument*>(sub->widget()) : nullptr;
}

void frmMain::closeSessionWindow(frmDocument* doc)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(doc->parentWidget())) {
        sub->close();
        delete sub;
    } else {
        doc->close();
        delete doc;
    }
}

void frmMain::closeSessionWindows(const QList<frmDocument*>& order)
{
    // Closing the active window makes the frame activate another, which
    // deactivates and restacks every window left: closing all that way takes
    // time that grows with the cube of their number.
    QList<QPointer<frmDocument>> left(order.cbegin(), order.cend());
    while (!left.isEmpty()) {
        const QPointer<frmDocument> doc = left.takeFirst();
        if (!doc)
            continue;
        closeSessionWindow(doc);
        // A closing step asks only while there are unsaved edits, and only
        // when someone is there to answer. From here on the order is unseen.
        if (!globals().SettingsChanged || unattended_)
            break;
    }
    frmDocument* active = activeSession();
    for (const QPointer<frmDocument>& doc : left) {
        if (doc && doc != active)
            closeSessionWindow(doc);
    }
    if (active && left.contains(active))
        closeSessionWindow(active);
}

frmMain::SessionBatch::SessionBatch(frmMain& main) : main_(main)
{
    ++main_.batchDepth_;
}

frmMain::SessionBatch::~SessionBatch()
{
    if (--main_.batchDepth_ > 0)
        return;
    QMdiSubWindow* newest = nullptr;
    for (const QPointer<QMdiSubWindow>& sub : std::exchange(main_.batchWindows_, {})) {
        if (sub) {
            sub->setEnabled(true);
            newest = sub;
        }
    }
    // Hidden, the frame activates its current window when it is shown; the
    // newest is that one already.
    if (newest && main_.mdiArea->isVisible())
        main_.mdiArea->setActiveSubWindow(newest);
}

void frmMain::setVisible(bool visible)
{
    // Shown, the frame shows every session window again, and activates each
    // in turn as it appears, deactivating and restacking all the others. They
    // are shown disabled instead, which holds that back, and the window that
    // was current is activated once they are all up, as the frame would.
    QList<QMdiSubWindow*> held;
    QMdiSubWindow* current = nullptr;
    if (visible && !isVisible()) {
        current = mdiArea->currentSubWindow();
        for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
            if (sub->isEnabled()) {
                sub->setEnabled(false);
                held.append(sub);
            }
        }
    }
    QMainWindow::setVisible(visible);
    for (QMdiSubWindow* sub : held)
        sub->setEnabled(true);
    if (current && current->isEnabled() && mdiArea->isVisible())
        mdiArea->setActiveSubWindow(current);
}

int frmMain::windowStateCode() const
{
    if (windowState() & Qt::WindowMinimized)
        return 1;
    if (windowState() & Qt::WindowMaximized)
        return 2;
    return 0;
}

void frmMain::setWindowStateCode(int state)
{
    switch (state) {
    case 1: setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized); break;
    case 2: setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); break;
    default: setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)); break;
    }
    if (state == 1 && TrayIcon::available())
        hide();
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Minimised means hidden in the tray, when there is a tray to come back from.
        if ((windowState() & Qt::WindowMinimized) && TrayIcon::available() && !closing_)
            QTimer::singleShot(0, this, [this] {
                if (windowState() & Qt::WindowMinimized)
                    hide();
            });
        layoutHistoryPane();
    }
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutHistoryPane();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1 && event->type() == QEvent::Resize)
        layoutHistoryPane();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::layoutHistoryPane()
{
    // Left 0, top 0; as wide as the window less 200 twips, as high as
    // Picture1 less 75 twips.
    const int width = std::max(frameGeometry().width() - px(200), 0);
    const int height = std::max(Picture1->height() - px(75), 0);
    rtbHistory->setGeometry(0, 0, width, height);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    closing_ = true;
    // The closing step: the sessions go to the default settings file first,
    // then every session window closes (and may ask to save).
    saveprofilesettings(QString());
    // The active window first (its closing step asks about unsaved edits,
    // naming it), then the others in the order in which the frame would
    // activate them: the next one opened, round to the first. With none
    // active, the newest first.
    QList<frmDocument*> docs = sessionWindows();
    const qsizetype active = docs.indexOf(activeSession());
    if (active < 0)
        std::reverse(docs.begin(), docs.end());
    else
        std::rotate(docs.begin(), docs.begin() + active, docs.end());
    closeSessionWindows(docs);
    Form_Unload();
    event->accept();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void frmMain::closeUnattended()
{
    unattended_ = true;
    // A modal box of ours would keep the program from ending.
    if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    close();
}

void frmMain::Form_Unload()
{
    // A minimised window keeps the placement stored at an earlier exit. The
    // place is the frame's corner and the size the window's own, as move() and
    // resize() take them back: storing the frame's size would make the window
    // grow by its decoration at every start.
    if (!(windowState() & Qt::WindowMinimized))
        storePlacement(QRect(pos(), size()));
    tray->remove();
}

void frmMain::createStatusBar()
{
    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    auto* ready = new QLabel(QStringLiteral("Ready"), sbStatusBar);
    ready->setObjectName(QStringLiteral("sbPanel1"));
    ready->setMinimumWidth(px(4320));
    statusDate_ = new QLabel(sbStatusBar);
    statusDate_->setObjectName(QStringLiteral("sbPanel2"));
    statusDate_->setAlignment(Qt::AlignCenter);
    statusTime_ = new QLabel(sbStatusBar);
    statusTime_->setObjectName(QStringLiteral("sbPanel3"));
    statusTime_->setAlignment(Qt::AlignCenter);
    sbStatusBar->addWidget(ready, 1);
    sbStatusBar->addPermanentWidget(statusDate_);
    sbStatusBar->addPermanentWidget(statusTime_);
    setStatusBar(sbStatusBar);

    statusClock_ = new QTimer(this);
    statusClock_->setObjectName(QStringLiteral("sbClock"));
    statusClock_->setSingleShot(true);
    statusClock_->setTimerType(Qt::PreciseTimer);
    connect(statusClock_, &QTimer::timeout, this, &frmMain::updateStatusClock);
    updateStatusClock();
}

void frmMain::updateStatusClock()
{
    // The clock panels change their text every second. Of a fixed size, a
    // panel repaints itself alone; else each new text would lay out the
    // whole window again. A panel is measured only when its text grows
    // longer (measuring a text costs as much as painting it), and widens
    // when the text needs it, never narrows.
    auto showText = [](QLabel* panel, const QString& text) {
        if (text == panel->text())
            return;
        const bool longer = text.size() > panel->text().size() || panel->text().isEmpty();
        panel->setText(text);
        if (!longer)
            return;
        const QSize hint = panel->sizeHint();
        const int width = std::max({hint.width(), px(1440), panel->minimumWidth()});
        if (width != panel->minimumWidth() || hint.height() != panel->minimumHeight())
            panel->setFixedSize(width, hint.height());
    };
    const LocalDateTime now = appClock().now();
    showText(statusDate_, toQ(formatDateTime(now, appLocale().shortDate, appLocale())));
    showText(statusTime_, toQ(formatDateTime(now, appLocale().longTime, appLocale())));
    // Next as the second turns: once a second, and never a second shown late.
    // A hidden window (in the tray) has no clock to show, and no reason to wake.
    if (isVisible())
        statusClock_->start(1000 - static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 1000));
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    updateStatusClock();
}

void frmMain::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    statusClock_->stop();
}

}  // namespace stampel
