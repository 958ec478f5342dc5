// The main window's menu bar, toolbar and the commands that belong to no
// other area: View toggles, window arrangement, Map Network Drive.

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

#include "app/desktop/autostart.h"
#include "app/mainwindow/frmMain.h"
#include "app/mainwindow/imagelist.h"
#include "app/mainwindow/workspace.h"
#include "dialogs/messagebox.h"
#include "session/frmDocument.h"

namespace stampel {

namespace {

// Gives each entry an object name, so that handlers such as mnuViewToolbar_Click can find it again
// with findChild; an empty shortcut leaves the action without one.
QAction* item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {})
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

// The session windows that are not minimised share the frame: one above the
// other (stacked Qt::Vertical, "Tile Horizontal") or side by side.
void tileSessionWindows(QMdiArea* area, Qt::Orientation stacking)
{
    // Only windows that are not minimised share the frame, in the order they were created, so the
    // oldest gets the top or left share.
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder))
        if (!s->isMinimized())
            shown.append(s);
    // Leaving here when nothing is shown also keeps n from being zero in the divisions below.
    if (shown.isEmpty())
        return;
    const QRect r = area->viewport()->rect();
    const int n = static_cast<int>(shown.size());
    int offset = 0;
    // Each window gets an equal share by integer division, so the remainder stays uncovered: a
    // viewport 100 high with three windows gives heights of 33 at offsets 0, 33 and 66, and the
    // last pixel row stays empty.
    for (QMdiSubWindow* s : shown) {
        // Restored first, so that a maximised window takes the geometry set next as its normal
        // one.
        s->showNormal();
        if (stacking == Qt::Vertical) {
            s->setGeometry(0, offset, r.width(), r.height() / n);
            offset += r.height() / n;
        } else {
            s->setGeometry(offset, 0, r.width() / n, r.height());
            offset += r.width() / n;
        }
    }
}

// Separators are named like the items.
void separator(QMenu* menu, const char* name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

}  // namespace

// Builds the File, View, Window and Help menus, then the tray menu; the click handlers find
// checkable entries by the object names given here.
void frmMain::createMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(item(file, "mnuFileNew", tr("&New"), QKeySequence(QStringLiteral("Ctrl+N"))), &QAction::triggered,
            this, [this] { NewSessionWindow(); });
    connect(item(file, "mnuFileOpen", tr("&Open"), QKeySequence(QStringLiteral("Ctrl+O"))),
            &QAction::triggered, this, &frmMain::mnuFileOpen_Click);
    connect(item(file, "mnuFileClose", tr("&Close")), &QAction::triggered, this,
            &frmMain::mnuFileClose_Click);
    separator(file, "mnuFileBar0");
    connect(item(file, "mnuFileSave", tr("&Save"), QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, &frmMain::mnuFileSave_Click);
    connect(item(file, "mnuFileSaveAs", tr("Save &As...")), &QAction::triggered, this,
            &frmMain::mnuFileSaveAs_Click);
    connect(item(file, "mnuSaveLog", tr("Save &Log File As...")), &QAction::triggered, this,
            &frmMain::mnuSaveLog_Click);
    separator(file, "mnuFileBar3");
    connect(item(file, "mnuMapNetwork", tr("&Map Network Drive...")), &QAction::triggered, this,
            &frmMain::mnuMapNetwork_Click);
    // The check mark starts from the autostart entry as it is now, not from a stored setting.
    QAction* atLogin = item(file, "mnuStartAtLogin", tr("Start Stampel &when I log in"));
    atLogin->setCheckable(true);
    atLogin->setChecked(autostart::isEnabled());
    connect(atLogin, &QAction::triggered, this, &frmMain::mnuStartAtLogin_Click);
    // The entry may have been made or removed elsewhere meanwhile.
    connect(file, &QMenu::aboutToShow, atLogin, [atLogin] { atLogin->setChecked(autostart::isEnabled()); });
    separator(file, "mnuFileBar4");
    connect(item(file, "mnuFileExit", tr("E&xit"), QKeySequence(QStringLiteral("Ctrl+Q"))),
            &QAction::triggered, this, &QWidget::close);

    QMenu* view = bar->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    // Checked at the start to match the toolbar, which shows by default; the handler reads this
    // check state, not the toolbar's.
    QAction* toolbar = item(view, "mnuViewToolbar", tr("&Toolbar"));
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    connect(toolbar, &QAction::triggered, this, &frmMain::mnuViewToolbar_Click);
    QAction* status = item(view, "mnuViewStatusBar", tr("&Status Bar"));
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::triggered, this, &frmMain::mnuViewStatusBar_Click);
    // Starts unchecked; showSessionsList sets it to the list's actual state.
    QAction* sessions = item(view, "mnuViewSessions", tr("S&essions"));
    sessions->setCheckable(true);
    connect(sessions, &QAction::triggered, this, &frmMain::mnuViewSessions_Click);

    QMenu* window = bar->addMenu(tr("&Window"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    // The window list below the items is made afresh each time the menu opens.
    connect(window, &QMenu::aboutToShow, this, [this, window] {
        // Entries from the previous opening carry the windowListEntry property, which separates
        // them from the fixed items; they are deleted later rather than at once because the menu
        // is about to show.
        const QList<QAction*> actions = window->actions();
        for (QAction* a : actions) {
            if (a->property("windowListEntry").toBool()) {
                window->removeAction(a);
                a->deleteLater();
            }
        }
        const QList<frmDocument*> docs = sessionWindows();
        // With no session windows, not even the separator is added.
        if (docs.isEmpty())
            return;
        // The fixed items were added after this connection, but the lambda runs only when the menu
        // opens, so the list always comes after them.
        QAction* sep = window->addSeparator();
        sep->setProperty("windowListEntry", true);
        frmDocument* active = activeSession();
        int n = 0;
        for (frmDocument* doc : docs) {
            // The first nine carry their number as access key; a tenth's
            // "1" would be the first one's again.
            const QString caption = QString(doc->caption()).replace(QLatin1Char('&'), QLatin1String("&&"));
            ++n;
            // The third window reads "&3 Name"; the tenth reads "10 Name", with no access key.
            QAction* a = window->addAction(
                (n <= 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2")).arg(n).arg(caption));
            a->setProperty("windowListEntry", true);
            // Only the active window carries a mark; a checkable entry would
            // draw an empty box before every other one.
            a->setCheckable(doc == active);
            a->setChecked(doc == active);
            // Activates the window only while its document still sits in a sub-window of the area.
            connect(a, &QAction::triggered, this, [this, doc] {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(doc->parentWidget()))
                    mdiArea->setActiveSubWindow(sub);
            });
        }
    });
    connect(item(window, "mnuWindowNewWindow", tr("&New Window")), &QAction::triggered, this,
            [this] { NewSessionWindow(); });
    separator(window, "mnuWindowBar0");
    connect(item(window, "mnuWindowCascade", tr("&Cascade")), &QAction::triggered, this,
            [this] { cascadeSessionWindows(mdiArea); });
    // "Tile Horizontal" stacks the windows one above the other, so it passes Qt::Vertical; "Tile
    // Vertical" puts them side by side.
    connect(item(window, "mnuWindowTileHorizontal", tr("Tile &Horizontal")), &QAction::triggered, this,
            [this] { tileSessionWindows(mdiArea, Qt::Vertical); });
    connect(item(window, "mnuWindowTileVertical", tr("Tile &Vertical")), &QAction::triggered, this,
            [this] { tileSessionWindows(mdiArea, Qt::Horizontal); });
    connect(item(window, "mnuWindowArrangeIcons", tr("&Arrange Icons")), &QAction::triggered, this, [this] {
        // Minimised session windows lined up along the bottom edge.
        const QRect area = mdiArea->viewport()->rect();
        int x = 0;
        for (QMdiSubWindow* s : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
            if (!s->isMinimized())
                continue;
            const QSize size = s->size();
            // The x > 0 test keeps an icon wider than the area at the left edge instead of
            // wrapping forever. Example: with icons 160 wide in an area 400 wide, the first two go
            // to x 0 and 160; the third would end at 480, so it starts again at 0 on the same
            // bottom line.
            if (x > 0 && x + size.width() > area.width())
                x = 0;
            s->move(x, area.height() - size.height());
            x += size.width();
        }
    });

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(item(help, "mnuHelpContents", tr("&Contents")), &QAction::triggered, this,
            &frmMain::mnuHelpContents_Click);
    connect(item(help, "mnuHelpSearchForHelpOn", tr("&Search For Help On...")), &QAction::triggered, this,
            &frmMain::mnuHelpSearchForHelpOn_Click);
    separator(help, "mnuHelpBar0");
    connect(item(help, "mnuHelpAbout", tr("&About Stampel")), &QAction::triggered, this,
            &frmMain::mnuHelpAbout_Click);

    // The tray menu: a menu of the main window that the menu bar never shows.
    mnuPopup = new QMenu(QStringLiteral("mnuPopUp"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    connect(item(mnuPopup, "mnuOpen", tr("&Open")), &QAction::triggered, this, &frmMain::mnuOpen_Click);
    QAction* about = item(mnuPopup, "mnuAbout", tr("&About Stampel"));
    QFont bold = about->font();
    bold.setBold(true);
    about->setFont(bold);
    // About is the default action and is drawn bold to show it.
    mnuPopup->setDefaultAction(about);
    connect(about, &QAction::triggered, this, &frmMain::mnuAbout_Click);
    separator(mnuPopup, "mnuPopupBar0");
    connect(item(mnuPopup, "mnuPopupExit", tr("E&xit Stampel")), &QAction::triggered, this,
            &frmMain::mnuPopupExit_Click);
}

// The toolbar buttons' keys (the image list's), as their tips show them.
[[maybe_unused]] constexpr const char* kToolbarTips[] = {
    QT_TRANSLATE_NOOP("stampel::frmMain", "New"), QT_TRANSLATE_NOOP("stampel::frmMain", "Open"),
    QT_TRANSLATE_NOOP("stampel::frmMain", "Save"), QT_TRANSLATE_NOOP("stampel::frmMain", "Map Network Drive"),
    QT_TRANSLATE_NOOP("stampel::frmMain", "Help")};

// Builds buttons 1 to 5 from the image list, with a separator after the third.
void frmMain::createToolBar()
{
    tbToolBar = addToolBar(tr("Toolbar"));
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    tbToolBar->setIconSize(QSize(16, 16));
    auto button = [this](int image) {
        const QString key = imlToolbarIcons->key(image);
        QAction* a = tbToolBar->addAction(QIcon(imlToolbarIcons->picture(image)), key);
        // "Map Network Drive" becomes the object name "tbMapNetworkDrive".
        a->setObjectName(QStringLiteral("tb") + QString(key).remove(QLatin1Char(' ')));
        // Translated under the "stampel::frmMain" context that kToolbarTips marks, so these
        // untranslated keys reach the translation files.
        const QString shown = QCoreApplication::translate("stampel::frmMain", key.toUtf8().constData());
        a->setText(shown);
        a->setToolTip(shown);
        // The data keeps the untranslated key, so tbToolBar_ButtonClick compares English keys
        // whatever the language.
        a->setData(key);
        connect(a, &QAction::triggered, this, [this, a] { tbToolBar_ButtonClick(a->data().toString()); });
    };
    button(1);
    button(2);
    button(3);
    tbToolBar->addSeparator();
    button(4);
    button(5);
    // The button Qt shows at the end when the window is too narrow for them all.
    if (auto* more = tbToolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More toolbar buttons"));
}

// The key comes from the button's data, so it is the untranslated image-list key.
void frmMain::tbToolBar_ButtonClick(const QString& key)
{
    // Keys compared exactly, in this order; a key that matches none does nothing.
    if (key == QLatin1String("New"))
        NewSessionWindow();
    else if (key == QLatin1String("Open"))
        mnuFileOpen_Click();
    else if (key == QLatin1String("Save"))
        mnuFileSave_Click();
    else if (key == QLatin1String("Map Network Drive"))
        mnuMapNetwork_Click();
    else if (key == QLatin1String("Help"))
        mnuHelpContents_Click();
}

void frmMain::mnuViewToolbar_Click()
{
    // Qt has already toggled the check state when triggered fires, so it holds the state the user
    // wants.
    auto* a = findChild<QAction*>(QStringLiteral("mnuViewToolbar"));
    tbToolBar->setVisible(a->isChecked());
}

void frmMain::mnuViewStatusBar_Click()
{
    auto* a = findChild<QAction*>(QStringLiteral("mnuViewStatusBar"));
    sbStatusBar->setVisible(a->isChecked());
}

void frmMain::mnuStartAtLogin_Click()
{
    // Reached only from the menu entry, whose check state Qt has already toggled.
    auto* a = findChild<QAction*>(QStringLiteral("mnuStartAtLogin"));
    QString problem;
    // On failure the reason given in problem is shown as a warning.
    if (!autostart::setEnabled(a->isChecked(), &problem))
        MessageBoxes::show(this, problem, QMessageBox::Warning);
    // The check mark is read back from the entry as it is now, so after a failure it again shows
    // the state that is in effect.
    a->setChecked(autostart::isEnabled());
}

void frmMain::mnuMapNetwork_Click()
{
    // No system dialog for network drives here: the desktop's network
    // location opens in the file manager, where the desktop has one. When
    // nothing opens it, the user hears so rather than seeing nothing happen.
    const QUrl network(QStringLiteral("network:///"));
    // Shows the message only when opened is false.
    const auto tellIfNothingOpened = [this](bool opened) {
        if (!opened)
            MessageBoxes::show(this,
                               tr("This desktop has no program that shows the network "
                                  "locations. Connect the network drive in your file "
                                  "manager instead."),
                               QMessageBox::Information);
    };
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // xdg-open starts whatever the desktop offers and fails when it offers
    // nothing; Qt would report only that xdg-open itself started.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        // The process is parented to the window and deleted later from whichever handler ends it.
        auto* process = new QProcess(this);
        // xdg-open's own output goes to this program's standard output and error.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        connect(process, &QProcess::finished, this,
                [process, tellIfNothingOpened](int code, QProcess::ExitStatus status) {
                    process->deleteLater();
                    // Only a normal exit with code 0 counts as opened; a crash or any other code
                    // shows the message.
                    tellIfNothingOpened(status == QProcess::NormalExit && code == 0);
                });
        connect(process, &QProcess::errorOccurred, this,
                [process, tellIfNothingOpened](QProcess::ProcessError error) {
                    // Only a failed start is handled here, because then finished never comes;
                    // finished deals with a process that started.
                    if (error != QProcess::FailedToStart)
                        return;
                    process->deleteLater();
                    tellIfNothingOpened(false);
                });
        // Starts asynchronously; the handlers above report the result once xdg-open is done.
        process->start(xdgOpen, {network.toString()});
        return;
    }
#endif
    // Reached on macOS, on Windows, and on a Unix desktop with no xdg-open; here openUrl's return
    // value alone decides whether the message is shown.
    tellIfNothingOpened(QDesktopServices::openUrl(network));
}

}  // namespace stampel
