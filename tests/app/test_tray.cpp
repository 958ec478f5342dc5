// The tray icon while a modal box is open: the box keeps the main window
// waiting but never the icon, and the icon brings both back.

#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/desktop/trayicon.h"
#include "dialogs/frmAbout.h"
#include "testsupport.h"

using namespace stampel;

namespace {

// A plain top-level window, as the tray icon's own is, counting presses.
class Probe : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// A press through the window system, which is where Qt keeps input from
// windows a modal box blocks.
void press(QWidget* w, QPoint at)
{
    QTest::mousePress(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), at));
    QTest::mouseRelease(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), at));
}

}  // namespace

class TrayTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;

private slots:
    void init()
    {
        frmMain::placementStore().clear();
        env = new test::Surroundings;
        main = new frmMain;
        main->Form_Load(env->home.filePath(QStringLiteral("none.stj")));
    }
    void cleanup()
    {
        test::closeAllSessions(*main);
        delete main;
        delete env;
        frmMain::placementStore().clear();
    }

    // A left click (Trigger, on either kind of tray) shows a main window that
    // is out of sight and hides one in sight; a double click, whose first
    // click comes as a Trigger, never hides it.
    void leftClick_showsOrHides_andADoubleClickNeverHides()
    {
        QSystemTrayIcon* icon = main->tray->icon();
        auto outOfSight = [this] { return !main->isVisible() || main->isMinimized(); };
        QVERIFY(outOfSight());
        emit icon->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!outOfSight());

        emit icon->activated(QSystemTrayIcon::Trigger);
        emit icon->activated(QSystemTrayIcon::DoubleClick);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(!outOfSight());

        emit icon->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!outOfSight());  // not before a double click could have come
        QTRY_VERIFY(outOfSight());
        emit icon->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(!outOfSight());
        main->hide();
    }

    void modalBox_leavesTheIconReachable_andComesBackOnTopFromIt_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("Help > About") << "about";
        QTest::newRow("About from the tray (no owner)") << "tray about";
        QTest::newRow("About from the tray, started in the tray") << "tray about, never shown";
        QTest::newRow("message box of a session window") << "message";
    }
    void modalBox_leavesTheIconReachable_andComesBackOnTopFromIt()
    {
        QFETCH(QString, box);
        if (box != QLatin1String("tray about, never shown")) {
            main->show();
            QVERIFY(QTest::qWaitForWindowExposed(main));
        }
        Probe icon;  // stands for the icon's own window
        icon.resize(22, 22);
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        const int sessionsBefore = int(main->sessionWindows().size());

        bool ran = false;
        int iconPresses = -1;
        bool mainWaited = false, exitOffered = true;
        bool restored = false, boxOnTop = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            ran = true;
            QVERIFY(QTest::qWaitForWindowExposed(modal));
            press(&icon, QPoint(5, 5));
            iconPresses = icon.presses;

            // The window manager's minimise button on the box takes the main
            // window with it, which then hides in the tray.
            modal->setWindowState(Qt::WindowMinimized);
            main->setWindowState(Qt::WindowMinimized);
            main->hide();
            emit main->tray->icon()->activated(QSystemTrayIcon::Context);
            exitOffered = main->findChild<QAction*>(QStringLiteral("mnuPopupExit"))->isEnabled();
            main->mnuPopup->hide();
            emit main->tray->icon()->activated(QSystemTrayIcon::DoubleClick);
            restored = main->isVisible() && main->windowStateCode() == 0;
            boxOnTop = modal->isVisible() && !(modal->windowState() & Qt::WindowMinimized) &&
                QApplication::activeModalWidget() == modal;
            // The main window still waits on the box: its New button does nothing.
            QVERIFY(QTest::qWaitForWindowExposed(main));
            QToolBar* bar = main->tbToolBar;
            press(bar,
                  bar->widgetForAction(main->findChild<QAction*>(QStringLiteral("tbNew")))
                      ->geometry()
                      .center());
            mainWaited = main->sessionWindows().size() == sessionsBefore;
            modal->close();
        });
        if (box == QLatin1String("about")) {
            main->mnuHelpAbout_Click();
        } else if (box.startsWith(QLatin1String("tray about"))) {
            frmAbout::showFromTray();
        } else {
            MessageBoxes::stopScript();
            main->sessionWindows().first()->cmdActivate_Click();  // no time set
            MessageBoxes::startScript();
        }
        QVERIFY(ran);
        QCOMPARE(iconPresses, 1);
        QVERIFY(mainWaited);
        QVERIFY(!exitOffered);
        QVERIFY(restored);
        QVERIFY(boxOnTop);
        // With no box left, the tray menu offers Exit again.
        main->setWindowState(Qt::WindowMinimized);
        emit main->tray->icon()->activated(QSystemTrayIcon::Context);
        QVERIFY(main->findChild<QAction*>(QStringLiteral("mnuPopupExit"))->isEnabled());
        main->mnuPopup->hide();
    }
};

QTEST_MAIN(TrayTest)
#include "test_tray.moc"
