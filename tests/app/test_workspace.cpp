// The main window as a place to work in: where session windows open, Cascade,
// the first start's size, the Window menu's marks and the View items' check
// marks.

#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

#include "app/mainwindow/placement.h"
#include "app/mainwindow/workspace.h"
#include "history/entrytext.h"
#include "testsupport.h"

using namespace stampel;

namespace {

// Returns the QMdiSubWindow frame that holds a session window; qobject_cast gives null when the
// document's parent widget is not such a frame.
QMdiSubWindow* frameOf(frmDocument* doc)
{
    return qobject_cast<QMdiSubWindow*>(doc->parentWidget());
}

// The part of a window's title bar that holds its caption (the left half)
// lies in the workspace and under no window stacked above it.
bool captionShows(QMdiArea* area, QMdiSubWindow* window)
{
    // The cascade step serves as the caption's height, so the caption is the rectangle at the
    // window's position, half its width wide and one step tall; for a window at (0,0) that is 400
    // wide, it is (0,0) to (200,step).
    const int step = cascadeStep(window);
    const QRect caption(window->pos(), QSize(window->width() / 2, step));
    if (!area->viewport()->rect().contains(caption))
        return false;
    // StackingOrder lists the bottom window first, so every entry after the window's own index
    // lies above it; only visible windows above it that cross the caption count as covering it.
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (qsizetype i = stack.indexOf(window) + 1; i < stack.size(); ++i)
        if (stack[i]->isVisible() && stack[i]->geometry().intersects(caption))
            return false;
    return true;
}

}  // namespace

// Each test runs on a fresh main window and a fresh test::Surroundings made in init, and cleanup
// tears both down, so nothing a test opens or stores reaches the next one.
class WorkspaceTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;

    // Looks up one of the main window's actions by object name through the test support, so the
    // tests fire menu items as a user would.
    QAction* action(const char* name) { return test::action(*main, name); }
    // Subwindows of a QMdiArea are children of its viewport, so this rectangle and their
    // geometry() share coordinates and can be compared directly.
    QRect workspace() const { return main->mdiArea->viewport()->rect(); }

    // The first start: no stored placement, no settings file.
    void firstStart()
    {
        // The path names a file the test never writes, and init has cleared the stored placement,
        // so this is a start with neither.
        main->Form_Load(env->home.filePath(QStringLiteral("none.stj")));
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }

private slots:
    void init()
    {
        // Cleared both before and after each test, so a placement written by one test (or left
        // from an earlier run) never sets the size of the next main window.
        frmMain::placementStore().clear();
        env = new test::Surroundings;
        main = new frmMain;
    }
    void cleanup()
    {
        test::closeAllSessions(*main);
        delete main;
        delete env;
        frmMain::placementStore().clear();
        // Deleting the main window must take all its top-level windows with it; any window left
        // over would show up here after every test.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // The loop adds four entries (2 to 5), so the fifth line checked below must come from the
    // start itself; a scroll-bar maximum of 0 means all five fit with no scrolling.
    void firstStart_showsOneWholeSessionWindowAndFiveHistoryLines()
    {
        firstStart();
        for (int i = 2; i <= 5; ++i)
            AddToHistory(IconInfo, QStringLiteral(" 5/14/2003 10:0%1:00 AM : entry %1").arg(i));
        QCOMPARE(main->rtbHistory->lines().size(), 5);
        QCOMPARE(main->rtbHistory->verticalScrollBar()->maximum(), 0);
        QMdiSubWindow* first = frameOf(main->sessionWindows().first());
        // The first session window opens at its designed size and wholly inside the workspace, so
        // the workspace needs no scroll bars.
        QCOMPARE(first->size(), main->sessionWindows().first()->designSize());
        QVERIFY(workspace().contains(first->geometry()));
        QVERIFY(!main->mdiArea->verticalScrollBar()->isVisible());
        QVERIFY(!main->mdiArea->horizontalScrollBar()->isVisible());
    }

    void newWindow_opensWhollyInsideOneStepOn_thenWrapsToTheTopLeft()
    {
        firstStart();
        QMdiSubWindow* first = frameOf(main->sessionWindows().first());
        // The step is read from the window itself, so the check holds whatever title-bar height
        // the platform gives.
        const int step = cascadeStep(first);
        QCOMPARE(first->pos(), QPoint(0, 0));

        action("mnuFileNew")->trigger();
        QMdiSubWindow* second = frameOf(main->sessionWindows().last());
        QCOMPARE(main->mdiArea->activeSubWindow(), second);
        QCOMPARE(second->size(), main->sessionWindows().last()->designSize());
        // A new window opens one step right and down from the one before and becomes the active
        // subwindow.
        QCOMPARE(second->pos(), first->pos() + QPoint(step, step));
        QVERIFY(workspace().contains(second->geometry()));

        // The first start leaves room for one step: the next goes back to the top left.
        action("mnuFileNew")->trigger();
        QMdiSubWindow* third = frameOf(main->sessionWindows().last());
        QCOMPARE(third->pos(), QPoint(0, 0));
        QVERIFY(!main->mdiArea->verticalScrollBar()->isVisible());
    }

    void windowsRestoredInTheTray_comeBackCascadedWhenTheWindowShows()
    {
        // A settings file whose main window was minimised: the program starts
        // in the tray, and the workspace has no size until it shows.
        const QString file = env->home.filePath(QStringLiteral("two.stj"));
        // The comment above reads WindowState=1 as a minimised main window, so Form_Load leaves
        // the program in the tray.
        test::writeFile(file,
                        "[Stampel]\r\nNumSessions=2\r\nWindowState=1\r\n"
                        "[Session1]\r\nInputFile=/data/a.log\r\n"
                        "[Session2]\r\nInputFile=/data/b.log\r\n");
        // Stores a placement so the main window has a known size (900 by 700 at 40,40) once it
        // comes back from the tray.
        WindowPlacement::write(QPoint(40, 40), QSize(900, 700));
        main->Form_Load(file);
        QCOMPARE(main->sessionWindows().size(), 2);
        main->restoreFromTray();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QMdiSubWindow* first = frameOf(main->sessionWindows().first());
        QMdiSubWindow* second = frameOf(main->sessionWindows().last());
        QCOMPARE(first->pos(), QPoint(0, 0));
        // The session windows are placed only when the window shows: the first at (0,0), the
        // second one step on.
        QCOMPARE(second->pos(), QPoint(cascadeStep(second), cascadeStep(second)));
        QVERIFY(workspace().contains(second->geometry()));
    }

    // A first start with a settings file that maximises the main window: its
    // windows cascade in the maximised workspace as File New's do, and the
    // window stays maximised.
    void fileThatMaximises_windowsCascadeAndTheWindowStaysMaximised()
    {
        const QString file = env->home.filePath(QStringLiteral("three.stj"));
        test::writeFile(file,
                        "[Stampel]\r\nNumSessions=3\r\nWindowState=2\r\n"
                        "[Session1]\r\nInputFile=/data/a.log\r\n"
                        "[Session2]\r\nInputFile=/data/b.log\r\n"
                        "[Session3]\r\nInputFile=/data/c.log\r\n");
        main->Form_Load(file);
        // Checked before and after showing, so showing the window must not undo the maximised
        // state the file set.
        QCOMPARE(main->windowStateCode(), 2);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QCOMPARE(main->windowStateCode(), 2);
        const QList<frmDocument*> docs = main->sessionWindows();
        QCOMPARE(docs.size(), 3);
        const int step = cascadeStep(frameOf(docs[0]));
        for (int i = 0; i < 3; ++i)
            QTRY_COMPARE(frameOf(docs[i])->pos(), QPoint(i * step, i * step));
        QVERIFY(workspace().contains(frameOf(docs[2])->geometry()));
    }

    // A window hidden behind others has its controls made only when it is
    // first seen: until then its session runs from the file's values, which
    // it saves as they were read, and making it later changes no setting.
    void windowsBehindOthers_areMadeWhenSeen_andKeepTheirSessions()
    {
        // Forty sessions in a 900 by 700 workspace leave most of them hidden behind others, which
        // is the case under test.
        constexpr int kSessions = 40;
        const QString file = env->home.filePath(QStringLiteral("many.stj"));
        QByteArray text =
            "[Stampel]\r\nNumSessions=" + QByteArray::number(kSessions) + "\r\nWindowState=0\r\n";
        for (int i = 1; i <= kSessions; ++i)
            text += QStringLiteral(
                        "[Session%1]\r\nInputFile=/data/f%1.log\r\nPreamble=P%1\r\n"
                        "FileExtension=txt\r\nHour=9\r\nMin=30\r\nAmPm=1\r\nFrequency=3\r\n"
                        "DateFormat=2\r\nCatchUp=0\r\n")
                        .arg(i)
                        .toUtf8();
        test::writeFile(file, text);
        WindowPlacement::write(QPoint(40, 40), QSize(900, 700));
        main->Form_Load(file);
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        const QList<frmDocument*> docs = main->sessionWindows();
        QCOMPARE(docs.size(), kSessions);
        // Waits until the top window has been made and has the focus; processEvents then lets any
        // pending work run before the unmade windows are counted.
        QTRY_VERIFY(docs.last()->controlsMade());
        QTRY_VERIFY(docs.last()->Text1->hasFocus());
        QCoreApplication::processEvents();
        const auto unmade =
            std::count_if(docs.cbegin(), docs.cend(), [](frmDocument* d) { return !d->controlsMade(); });
        // At least half the windows (20 of 40) must still be unmade, and loading must not have
        // marked the settings as changed.
        QVERIFY2(unmade >= kSessions / 2, qPrintable(QString::number(unmade)));
        QVERIFY(!globals().SettingsChanged);

        // The first window of a run is made at once, to measure them all.
        frmDocument* first =
            *std::find_if(docs.cbegin(), docs.cend(), [](frmDocument* d) { return !d->controlsMade(); });
        const QString n = QString::number(docs.indexOf(first) + 1);
        QCOMPARE(first->status().next.contains(QStringLiteral("Not active")), true);
        const QString again = env->home.filePath(QStringLiteral("again.stj"));
        QVERIFY(main->saveprofilesettings(again));
        const QStringList lines = test::fileLines(again);
        const qsizetype section = lines.indexOf(QStringLiteral("[Session") + n + QLatin1Char(']'));
        QVERIFY(section >= 0);
        // The section header and the 19 lines after it, enough to hold all of the section's keys,
        // so each expected line is looked for only in this session.
        const QStringList saved = lines.mid(section, 20);
        for (const QString& line :
             {QStringLiteral("Preamble=P") + n, QStringLiteral("Hour=9"), QStringLiteral("Min=30"),
              QStringLiteral("AmPm=1"), QStringLiteral("Frequency=3"), QStringLiteral("DateFormat=2"),
              QStringLiteral("CatchUp=0"), QStringLiteral("InputFile=/data/f") + n + QStringLiteral(".log")})
            QVERIFY2(saved.contains(line), qPrintable(line));

        // Turned to, it shows its values and takes the focus; nothing counts as changed.
        main->mdiArea->setActiveSubWindow(frameOf(first));
        QVERIFY(first->controlsMade());
        QCOMPARE(first->Text1->text(), QStringLiteral("/data/f") + n + QStringLiteral(".log"));
        QCOMPARE(first->txtPreAmble->text(), QStringLiteral("P") + n);
        QCOMPARE(first->cboHour->currentText(), QStringLiteral("10"));  // Hour keeps the list position
        QCOMPARE(first->cboMin->currentText(), QStringLiteral("30"));
        QCOMPARE(first->cboAmPm->currentText(), QStringLiteral("PM"));
        // Frequency=3 and DateFormat=2 from the file come back as list indexes 3 and 2, and AmPm=1
        // as "PM".
        QCOMPARE(first->Combo1->currentIndex(), 3);
        QCOMPARE(first->cboDateFormat->currentIndex(), 2);
        QVERIFY(!first->chkCatchUp->isChecked());
        QVERIFY(first->Label2->text().contains(QStringLiteral("YYYY-MM-DD")));
        QVERIFY(first->lblNext->text().contains(QStringLiteral("Not active")));
        QTRY_VERIFY(first->Text1->hasFocus());
        QVERIFY(first->Text1->isVisible());
        // Raised to the top, and not left staying there.
        QCOMPARE(main->mdiArea->subWindowList(QMdiArea::StackingOrder).last(), frameOf(first));
        QVERIFY(!(frameOf(first)->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!globals().SettingsChanged);
    }

    // A window kept on top with its Stay on Top item stays above the window
    // activated and the window opened after it; unchecked, it is one like the others.
    void stayOnTop_keepsTheWindowAboveTheOthersUntilUnchecked()
    {
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QList<frmDocument*> docs;
        for (int i = 0; i < 3; ++i)
            docs << main->NewSessionWindow();
        // Takes the last checkable action of the frame's system menu as its Stay on Top item, or
        // null when the menu has none.
        auto stayItem = [](frmDocument* doc) {
            QAction* stay = nullptr;
            for (QAction* a : frameOf(doc)->systemMenu()->actions())
                stay = a->isCheckable() ? a : stay;
            return stay;
        };
        // Re-reads the stacking order on each call, since every step below changes it.
        auto stack = [this] { return main->mdiArea->subWindowList(QMdiArea::StackingOrder); };
        QAction* stay = stayItem(docs[0]);
        QVERIFY(stay);
        for (frmDocument* doc : docs)
            QVERIFY(!stayItem(doc)->isChecked());

        stay->trigger();
        QVERIFY(stay->isChecked());
        QCOMPARE(stack().last(), frameOf(docs[0]));
        // The activated window rises only as far as just below the kept window.
        main->mdiArea->setActiveSubWindow(frameOf(docs[1]));
        QCOMPARE(main->mdiArea->activeSubWindow(), frameOf(docs[1]));
        QCOMPARE(stack().last(), frameOf(docs[0]));
        QCOMPARE(stack().at(stack().size() - 2), frameOf(docs[1]));
        // A window opened later also stays below the kept one and starts with its own item
        // unchecked.
        frmDocument* fourth = main->NewSessionWindow();
        QCOMPARE(stack().last(), frameOf(docs[0]));
        QVERIFY(!stayItem(fourth)->isChecked());
        QVERIFY(!(frameOf(fourth)->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(stay->isChecked());

        // Once unchecked the flag is gone, so activating another window puts that window on top.
        stay->trigger();
        QVERIFY(!(frameOf(docs[0])->windowFlags() & Qt::WindowStaysOnTopHint));
        main->mdiArea->setActiveSubWindow(frameOf(docs[2]));
        QCOMPARE(stack().last(), frameOf(docs[2]));
        for (frmDocument* doc : main->sessionWindows()) {
            QVERIFY(!stayItem(doc)->isChecked());
            QVERIFY(!(frameOf(doc)->windowFlags() & Qt::WindowStaysOnTopHint));
        }
    }

    // Ctrl+F4 closes the session window that holds the focus, as its frame's
    // Close item says.
    void closeKeys_closeTheSessionWindowWithTheFocus()
    {
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QList<frmDocument*> docs;
        for (int i = 0; i < 3; ++i)
            docs << main->NewSessionWindow();
        main->mdiArea->setActiveSubWindow(frameOf(docs[1]));
        docs[1]->Text1->setFocus();
        QTRY_VERIFY(docs[1]->Text1->hasFocus());
        QAction* closeItem = nullptr;
        for (QAction* a : frameOf(docs[1])->systemMenu()->actions())
            closeItem = a->text().startsWith(QStringLiteral("&Close")) ? a : closeItem;
        QVERIFY(closeItem);
        QCOMPARE(closeItem->text(),
                 QStringLiteral("&Close\t") +
                     QKeySequence(QKeySequence::Close).toString(QKeySequence::NativeText));
        globals().SettingsChanged = false;
        // The key sequence goes to the line edit that has the focus, so the close must reach the
        // session window from inside it; QTRY waits in case the close runs after the key event
        // returns.
        QTest::keySequence(docs[1]->Text1, QKeySequence(QKeySequence::Close));
        QTRY_COMPARE(main->sessionWindows().size(), 2);
        // Only the focused window is gone, and the other two keep their order.
        QCOMPARE(main->sessionWindows(), (QList<frmDocument*>{docs[0], docs[2]}));
    }

    void cascade_keepsTheDesignedSizeAndShowsEveryCaption()
    {
        main->resize(900, 700);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QList<QMdiSubWindow*> windows;
        for (int i = 0; i < 3; ++i)
            windows << frameOf(main->NewSessionWindow());
        // One window is maximised and one shrunk, so the cascade must undo both and give every
        // window its designed size again.
        windows[0]->showMaximized();
        windows[1]->resize(200, 60);
        main->mdiArea->setActiveSubWindow(windows[1]);

        action("mnuWindowCascade")->trigger();

        const QList<QMdiSubWindow*> stack = main->mdiArea->subWindowList(QMdiArea::StackingOrder);
        // The active window ends on top, and the window at stacking position i sits at (i*step,
        // i*step), so the bottom one is at (0,0).
        QCOMPARE(stack.last(), windows[1]);  // the active window ends on top
        const int step = cascadeStep(windows[0]);
        for (qsizetype i = 0; i < stack.size(); ++i) {
            auto* doc = qobject_cast<frmDocument*>(stack[i]->widget());
            QVERIFY(!stack[i]->isMaximized());
            QCOMPARE(stack[i]->size(), doc->designSize());
            QCOMPARE(stack[i]->pos(), QPoint(int(i) * step, int(i) * step));
            QVERIFY2(captionShows(main->mdiArea, stack[i]), qPrintable(doc->caption()));
        }
    }

    void cascade_inASmallWorkspace_startsAgainWhereACaptionWouldLeaveIt()
    {
        // Twelve windows in a 600 by 400 window are more than one cascade can hold, so the cascade
        // must start again at the top left.
        main->resize(600, 400);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        for (int i = 0; i < 12; ++i)
            main->NewSessionWindow();
        action("mnuWindowCascade")->trigger();
        const QList<QMdiSubWindow*> stack = main->mdiArea->subWindowList(QMdiArea::StackingOrder);
        const int step = cascadeStep(stack.first());
        int restarts = 0;
        for (qsizetype i = 0; i < stack.size(); ++i) {
            const QPoint pos = stack[i]->pos();
            // A window back at (0,0) counts as a restart; any other sits exactly one step on from
            // the one below it, and every caption stays inside the workspace.
            if (i > 0 && pos == QPoint(0, 0))
                ++restarts;
            else if (i > 0)
                QCOMPARE(pos, stack[i - 1]->pos() + QPoint(step, step));
            const QRect caption(pos, QSize(stack[i]->width() / 2, step));
            QVERIFY(workspace().contains(caption));
        }
        QVERIFY(restarts >= 1);
        // The last cascade's captions all show.
        for (qsizetype i = stack.size() - 1; i >= 0 && stack[i]->pos() != QPoint(0, 0); --i)
            QVERIFY(captionShows(main->mdiArea, stack[i]));
    }

    void windowMenu_marksTheActiveWindowOnly()
    {
        main->show();
        QList<frmDocument*> docs;
        for (int i = 0; i < 3; ++i)
            docs << main->NewSessionWindow();
        main->mdiArea->setActiveSubWindow(frameOf(docs[1]));
        auto* menu = main->findChild<QMenu*>(QStringLiteral("mnuWindow"));
        menu->popup(QPoint(0, 0));
        QStringList marked, checkable;
        for (QAction* a : menu->actions()) {
            // Only the entries of the window list are checked, picked by their windowListEntry
            // property, with separators skipped.
            if (!a->property("windowListEntry").toBool() || a->isSeparator())
                continue;
            if (a->isCheckable())
                checkable << a->text();
            if (a->isChecked())
                marked << a->text();
        }
        menu->hide();
        QCOMPARE(marked, QStringList{QStringLiteral("&2 File Stampel 2")});
        // Only the marked entry is checkable, so the other entries have no empty check box.
        QCOMPARE(checkable, marked);  // no empty box before the others
    }

    void viewItems_followTheBars_howeverTheyWereHidden()
    {
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QAction* toolbarItem = action("mnuViewToolbar");
        QAction* statusItem = action("mnuViewStatusBar");

        // Qt's own menu on the toolbar: the one a right click opens.
        QMenu* contextMenu = main->createPopupMenu();
        QAction* qtToggle = nullptr;
        for (QAction* a : contextMenu->actions())
            if (a->text().remove(QLatin1Char('&')) == QLatin1String("Toolbar"))
                qtToggle = a;
        QVERIFY(qtToggle);
        // Hiding the toolbar through Qt's toggle, not through the View item, must still clear the
        // View item's check mark.
        qtToggle->trigger();
        delete contextMenu;
        QVERIFY(!main->tbToolBar->isVisible());
        QVERIFY(!toolbarItem->isChecked());
        // The next click shows it again, as its check mark says.
        toolbarItem->trigger();
        QVERIFY(main->tbToolBar->isVisible());
        QVERIFY(toolbarItem->isChecked());

        // The status bar hidden directly, with no menu at all, also clears its item.
        main->sbStatusBar->hide();
        QVERIFY(!statusItem->isChecked());
        statusItem->trigger();
        QVERIFY(main->sbStatusBar->isVisible());
        QVERIFY(statusItem->isChecked());

        // Hiding the whole window to the tray leaves both marks alone.
        main->hide();
        QVERIFY(toolbarItem->isChecked());
        QVERIFY(statusItem->isChecked());
    }
};

// QTEST_MAIN makes the application object and runs every private slot, each between init and
// cleanup.
QTEST_MAIN(WorkspaceTest)
#include "test_workspace.moc"
