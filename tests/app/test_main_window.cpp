/*
 * Tests frmMain: how session windows are numbered and titled, how the window placement is stored
 * in twips and recovered from bad or off-screen values, the status bar clock, the idle caret and
 * the first load. init() gives each test a fresh test::Surroundings and frmMain, and the placement
 * store is cleared both before and after, so no stored place carries from one test to the next.
 * History times such as 10:04:30 AM come from the clock that env holds, which some tests move on.
 * The twip figures below use 15 twips per pixel, as the round trip shows: 40 pixels are stored as
 * 600.
 */
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "app/mainwindow/idlecaret.h"
#include "app/mainwindow/placement.h"
#include "history/entrytext.h"
#include "testsupport.h"

using namespace stampel;

// Counts the layout requests of every widget while it lives.
class LayoutRequests : public QObject {
public:
    // Raised by one for each LayoutRequest event that passes through the application while this
    // object exists.
    int count = 0;
    // An application-wide filter sees events for every object, not only for one widget.
    LayoutRequests() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison is a bool, so it adds 0 or 1.
        count += event->type() == QEvent::LayoutRequest;
        // Returns false so the event still reaches its widget; the filter only watches.
        return false;
    }
};

class MainWindowTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;

    static QSettings store() { return frmMain::placementStore(); }

    // Every frame shows its window's caption.
    void expectTitledFrames(const char* when)
    {
        // Creation order lets a failure point at the same frame each time; the when text names the
        // phase of the caller.
        for (QMdiSubWindow* s : main->mdiArea->subWindowList(QMdiArea::CreationOrder)) {
            const auto* doc = qobject_cast<const frmDocument*>(s->widget());
            QVERIFY2(doc && doc->caption().startsWith(QStringLiteral("File Stampel ")), when);
            QVERIFY2(s->windowTitle() == doc->caption(), when);
        }
    }

private slots:
    void initTestCase()
    {
        // Per-user files go to the test's own folder (set up by CTest).
        QVERIFY(!QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                     .startsWith(QDir::homePath() + QStringLiteral("/.config")) ||
                qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    }
    void init()
    {
        // Clearing the store here, and again in cleanup(), means the placement tests always start
        // from the stored defaults.
        store().clear();
        env = new test::Surroundings;
        main = new frmMain;
    }
    void cleanup()
    {
        // The sessions are closed while the main window still exists, and then the objects are
        // deleted in the reverse order of their creation.
        test::closeAllSessions(*main);
        delete main;
        delete env;
        store().clear();
    }

    void sessionWindows_areNumberedAndNumbersAreNotReused()
    {
        frmDocument* one = main->NewSessionWindow();
        main->NewSessionWindow();
        frmDocument* three = main->NewSessionWindow();
        QCOMPARE(one->caption(), QStringLiteral("File Stampel 1"));
        QCOMPARE(three->caption(), QStringLiteral("File Stampel 3"));
        auto* sub = qobject_cast<QMdiSubWindow*>(three->parentWidget());
        QVERIFY(sub);
        // Opened while the workspace is hidden, a frame takes its window's title as it shows.
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QCOMPARE(sub->windowTitle(), QStringLiteral("File Stampel 3"));
        // The frame is closed and then deleted so that its session window really leaves the list;
        // the next number is still 4, not the freed 3.
        sub->close();
        delete sub;
        QCOMPARE(main->NewSessionWindow()->caption(), QStringLiteral("File Stampel 4"));
        const QList<frmDocument*> docs = main->sessionWindows();
        // After the delete three windows are left, numbered 1, 2 and 4, in creation order.
        QCOMPARE(docs.size(), 3);
        QCOMPARE(docs.first(), one);
        QCOMPARE(docs.last()->caption(), QStringLiteral("File Stampel 4"));
    }

    void placement_defaultsInTwips()
    {
        // With nothing stored, the defaults are 1000 and 1000 for the place and 8000 by 6500 for
        // the size, and sizeStored is false.
        const Placement p = WindowPlacement::read();
        QCOMPARE(p.left, 1000.0);
        QCOMPARE(p.top, 1000.0);
        QCOMPARE(p.width, 8000.0);
        QCOMPARE(p.height, 6500.0);
        QVERIFY(!p.sizeStored);
    }

    void placement_roundTripThroughTheStore()
    {
        // In pixels; at 15 twips per pixel this stores 600, 900, 9000 and 6000.
        WindowPlacement::write(QPoint(40, 60), QSize(600, 400));
        {
            QSettings s = store();
            // Values are written as text, which is why the bad-value rows can store words such as
            // "wide".
            QCOMPARE(s.value(QStringLiteral("Settings/MainLeft")).toString(), QStringLiteral("600"));
            QCOMPARE(s.value(QStringLiteral("Settings/MainHeight")).toString(), QStringLiteral("6000"));
        }
        const Placement p = WindowPlacement::read();
        QCOMPARE(p.left, 600.0);
        QCOMPARE(p.top, 900.0);
        QCOMPARE(p.width, 9000.0);
        QCOMPARE(p.height, 6000.0);
        QVERIFY(p.sizeStored);
    }

    void placement_badStoredValue_isReportedAndTheSessionsStillLoad_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("bad");
        QTest::newRow("not a number") << "MainWidth"
                                      << "wide" << true;
        QTest::newRow("negative width") << "MainWidth"
                                        << "-3000" << true;
        QTest::newRow("zero height") << "MainHeight"
                                     << "0" << true;
        QTest::newRow("nan") << "MainHeight"
                             << "nan" << true;
        QTest::newRow("inf") << "MainWidth"
                             << "inf" << true;
        QTest::newRow("huge left") << "MainLeft"
                                   << "1e30" << true;
        QTest::newRow("huge negative top") << "MainTop"
                                           << "-1e30" << true;
        // 600000 twips is 40000 pixels, which counts as bad.
        QTest::newRow("beyond a window's reach") << "MainWidth"
                                                 << "600000" << true;
        // -1500 twips is -100 pixels. A place left of the primary screen is allowed, because a
        // screen may lie there.
        QTest::newRow("a screen to the left") << "MainLeft"
                                              << "-1500" << false;
    }
    void placement_badStoredValue_isReportedAndTheSessionsStillLoad()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, bad);
        // What a first start, with nothing stored, gives.
        main->Form_Load(QStringLiteral("/nonexistent/none.stj"));
        const QRect firstStart(main->pos(), main->size());
        test::closeAllSessions(*main);
        delete main;
        main = new frmMain;

        store().setValue(QStringLiteral("Settings/") + key, value);
        main->Form_Load(QStringLiteral("/nonexistent/none.stj"));
        const QStringList lines = main->rtbHistory->lines();
        // A bad value adds one error line after the start entry; a good one adds nothing.
        QCOMPARE(lines.size(), bad ? 2 : 1);
        QCOMPARE(lines.at(0), QStringLiteral(" 5/14/2003 10:04:30 AM : Stampel program started"));
        if (bad) {
            QCOMPARE(lines.at(1),
                     QStringLiteral(" 5/14/2003 10:04:30 AM : Error loading Program: 13 : Type mismatch"));
            // On any bad value the whole placement falls back to the default, not just the bad
            // key.
            QCOMPARE(QRect(main->pos(), main->size()), firstStart);  // the default placement
        } else {
            // -1500 twips gives x = -100; the top stays at its default.
            QCOMPARE(main->pos(), QPoint(-100, firstStart.top()));
        }
        // The settings file is still read, so the exit saving has the sessions to write.
        QCOMPARE(main->sessionWindows().size(), 1);
    }

    void placement_offEveryScreen_comesBackOntoThePrimary()
    {
        // 450000 twips is 30000 pixels on each axis, so the window lies beyond any usual screen;
        // the test only asks that it meet the primary's available area.
        store().setValue(QStringLiteral("Settings/MainLeft"), QStringLiteral("450000"));
        store().setValue(QStringLiteral("Settings/MainTop"), QStringLiteral("450000"));
        main->Form_Load(QString());
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(avail.intersects(QRect(main->pos(), main->size())));
    }

    // A place whose title bar no screen shows is moved back onto one, only
    // as far as it takes; one that shows a grip of it stays.
    void placement_titleBarOffEveryScreen_isMovedOntoOne_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("placed");
        const QSize size(600, 400);
        QTest::newRow("on the screen") << QRect(QPoint(100, 100), size) << QRect(QPoint(100, 100), size);
        QTest::newRow("partly off the left, a grip left")
            << QRect(QPoint(-552, 50), size) << QRect(QPoint(-552, 50), size);
        QTest::newRow("title bar above the top (a place stored under Wayland)")
            << QRect(QPoint(-3, -30), size) << QRect(QPoint(-3, 0), size);
        // The top is pulled up to 1080 - 24 = 1056; it is not pulled further onto the screen.
        QTest::newRow("title bar below the bottom")
            << QRect(QPoint(100, 1070), size) << QRect(QPoint(100, 1080 - 24), size);
        // At x = -580 only 20 of the 600 pixels stay on screen, so the window moves right to -552,
        // which leaves 48, like the row above that keeps its place.
        QTest::newRow("too little of it on the left")
            << QRect(QPoint(-580, 50), size) << QRect(QPoint(48 - 600, 50), size);
        QTest::newRow("on the second screen")
            << QRect(QPoint(2000, 100), size) << QRect(QPoint(2000, 100), size);
        QTest::newRow("above the second screen")
            << QRect(QPoint(2000, -200), size) << QRect(QPoint(2000, 0), size);
        QTest::newRow("off every screen: the primary's corner")
            << QRect(QPoint(30000, 30000), size) << QRect(QPoint(0, 0), size);
        // A window larger than the primary is fitted to it, 0, 0, 1920, 1080, not just moved.
        QTest::newRow("off every screen, larger than the primary")
            << QRect(QPoint(-9000, 0), QSize(3000, 2000)) << QRect(0, 0, 1920, 1080);
    }
    void placement_titleBarOffEveryScreen_isMovedOntoOne()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, placed);
        // The screens are passed in, so the result does not depend on the screens of the machine
        // running the test.
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(WindowPlacement::titleBarOnScreen(stored, screens), placed);
    }

    // On Wayland the program can neither learn nor set where its window is:
    // the size is stored and applied, the place stored under X11 is kept.
    void placement_onWayland_sizesAreKeptButNotPlaces()
    {
        store().setValue(QStringLiteral("Settings/MainLeft"), QStringLiteral("3000"));
        store().setValue(QStringLiteral("Settings/MainTop"), QStringLiteral("1500"));
        store().setValue(QStringLiteral("Settings/MainWidth"), QStringLiteral("9000"));
        store().setValue(QStringLiteral("Settings/MainHeight"), QStringLiteral("7500"));
        WindowPlacement::forcePositionsKnown(false);
        // The destructor resets the forced setting even when a QCOMPARE below returns early, so
        // later tests see the real platform again.
        struct Restore {
            ~Restore() { WindowPlacement::forcePositionsKnown(std::nullopt); }
        } restore;
        const QPoint before = main->pos();
        main->Form_Load(env->home.filePath(QStringLiteral("none.stj")));
        // 9000 and 7500 twips give 600 by 500 pixels, so the size is applied.
        QCOMPARE(main->size(), QSize(600, 500));
        QCOMPARE(main->pos(), before);  // not moved to (200, 100)

        main->move(-3, -30);  // what Qt reports under a compositor
        main->resize(640, 480);
        WindowPlacement::write(main->pos(), main->size());
        // The place written under X11 stays as it was; only the size is updated, 640 by 480
        // becoming 9600 by 7200.
        QCOMPARE(store().value(QStringLiteral("Settings/MainLeft")).toString(), QStringLiteral("3000"));
        QCOMPARE(store().value(QStringLiteral("Settings/MainTop")).toString(), QStringLiteral("1500"));
        QCOMPARE(store().value(QStringLiteral("Settings/MainWidth")).toString(), QStringLiteral("9600"));
        QCOMPARE(store().value(QStringLiteral("Settings/MainHeight")).toString(), QStringLiteral("7200"));
    }

    void statusClock_showsTheTimeWithoutLayingOutTheWindowAgain()
    {
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        auto* time = main->findChild<QLabel*>(QStringLiteral("sbPanel3"));
        // The short time, as every other time in the window; the next look
        // comes as the minute turns.
        QCOMPARE(time->text(), QStringLiteral("10:04 AM"));
        auto* clock = main->findChild<QTimer*>(QStringLiteral("sbClock"));
        // At 10:04:30 the next minute is 30 seconds away, so the timer waits at most 30000 ms.
        QVERIFY2(clock->interval() > 29000 && clock->interval() <= 30000,
                 qPrintable(QString::number(clock->interval())));
        // Settled: the session window's first look at its schedule, and the
        // sessions list's row that follows it, each lay out once after showing.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents();
        const QRect panel = time->geometry();

        // The counter is made only after settling, so only requests caused by the tick are
        // counted.
        LayoutRequests layouts;
        env->clock.set({2003, 5, 14, 10, 5, 0});
        // Invokes the timer's signal through the meta-object instead of waiting for the real
        // interval.
        QMetaObject::invokeMethod(clock, "timeout");
        QCoreApplication::sendPostedEvents();
        QCOMPARE(time->text(), QStringLiteral("10:05 AM"));
        // At exactly 10:05:00 the next turn of the minute is a full minute away.
        QVERIFY(clock->interval() > 59000);
        QCOMPARE(layouts.count, 0);
        QCOMPARE(time->geometry(), panel);

        // Hidden in the tray, the clock does not run; shown again, it is right at once.
        QVERIFY(clock->isActive());
        main->hide();
        // Hiding stops the timer. Showing restarts it and updates the label at once to the clock's
        // 11:00, without waiting for a tick.
        QVERIFY(!clock->isActive());
        env->clock.set({2003, 5, 14, 11, 0, 0});
        main->show();
        QVERIFY(clock->isActive());
        QCOMPARE(time->text(), QStringLiteral("11:00 AM"));
    }

    void manySessionWindows_openUsableWithTheNewestActive()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("five.stj"));
        // Five sessions, each with only an input file, in the CRLF INI layout of the settings
        // files; WindowState=0 is used for the start-up case.
        QByteArray text("[Stampel]\r\nNumSessions=5\r\nWindowState=0\r\n");
        for (int k = 1; k <= 5; ++k)
            text += QStringLiteral("[Session%1]\r\nInputFile=/in%1\r\n").arg(k).toLatin1();
        test::writeFile(file, text);
        // The flags and window menu of a window the frame makes on its own.
        QMdiSubWindow* plain = main->mdiArea->addSubWindow(new QWidget);
        const Qt::WindowFlags plainFlags = plain->windowFlags();
        delete plain;
        auto expectNewestActive = [this, plainFlags](const char* when) {
            const QList<QMdiSubWindow*> subs = main->mdiArea->subWindowList(QMdiArea::CreationOrder);
            QVERIFY2(subs.size() == 5, when);
            for (QMdiSubWindow* s : subs) {
                QVERIFY2(s->isEnabled(), when);
                QVERIFY2(s->windowFlags() == plainFlags, when);
                for (QAction* a : s->systemMenu()->actions())
                    QVERIFY2(!a->isChecked(), when);  // "Stay on Top" among them
            }
            QVERIFY2(main->mdiArea->activeSubWindow() == subs.last(), when);
            QVERIFY2(main->mdiArea->subWindowList(QMdiArea::StackingOrder).last() == subs.last(), when);
            expectTitledFrames(when);
        };

        // At start-up: loaded while the frame is hidden, then shown.
        main->getprofilesettings(file);
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        expectNewestActive("start-up");

        // File Open: loaded while the frame is shown.
        main->DocumentCount = 0;
        main->getprofilesettings(file);
        expectNewestActive("loaded while shown");
        QCOMPARE(main->activeSession()->caption(), QStringLiteral("File Stampel 5"));

        // Hidden in the tray and back: the window that was active stays so.
        QMdiSubWindow* second = main->mdiArea->subWindowList(QMdiArea::CreationOrder).at(1);
        // The second window is made active on purpose, so that showing again cannot simply fall
        // back to the newest one.
        main->mdiArea->setActiveSubWindow(second);
        main->hide();
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QCOMPARE(main->mdiArea->activeSubWindow(), second);
        QVERIFY(second->isEnabled());

        // Loaded while hidden in the tray: the new frames are titled as they show.
        main->hide();
        main->getprofilesettings(file);
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        expectNewestActive("loaded while hidden");
    }

    void caret_stopsBlinkingWhenIdle_andBlinksAgainOnInput()
    {
        QStyleHints* hints = QGuiApplication::styleHints();
        const int desktop = hints->cursorFlashTime();
        // When the desktop flash time is 0 there is no blink to stop, and the checks below would
        // prove nothing.
        if (desktop == 0)
            QSKIP("the desktop's caret does not blink");
        {
            // The scope ends the IdleCaret before the last check, so its destructor must leave the
            // desktop's flash time in place even though blinking was stopped again.
            IdleCaret caret;
            QVERIFY(caret.isBlinking());
            caret.stopBlinking();
            QCOMPARE(hints->cursorFlashTime(), 0);
            // Any key input brings back the desktop's flash time.
            QTest::keyClick(main, Qt::Key_A);
            QCOMPARE(hints->cursorFlashTime(), desktop);
            caret.stopBlinking();
        }
        QCOMPARE(hints->cursorFlashTime(), desktop);
    }

    void load_writesStartEntryAndOpensOneEmptySession()
    {
        main->Form_Load(QStringLiteral("/nonexistent/none.stj"));
        QCOMPARE(main->rtbHistory->lines().constFirst(),
                 QStringLiteral(" 5/14/2003 10:04:30 AM : Stampel program started"));
        // The start entry carries the info icon.
        QCOMPARE(main->rtbHistory->icons().constFirst(), int(IconInfo));
        QCOMPARE(main->sessionWindows().size(), 1);
        QCOMPARE(main->sessionWindows().first()->caption(), QStringLiteral("File Stampel 1"));
        // Loading alone does not mark the settings as changed.
        QVERIFY(!globals().SettingsChanged);
        // 1000 twips divided by 15 is 66.7 pixels, which rounds to 67.
        QCOMPARE(main->pos(), QPoint(67, 67));  // 1000 twips, to the nearest pixel
        // At least 8000 by 6500 twips, and more where a session window needs it.
        QVERIFY(main->width() >= 533 && main->height() >= 433);
    }
};

// The .moc file is included here because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
