// Failures reach the person on every desktop: through the desktop's
// notification server, and through a StatusNotifierItem tray (KDE, GNOME's
// AppIndicator extension), each played by a stand-in on a private session bus
// (desktop_standin). Run under an X server of its own, where Qt's tray speaks
// the StatusNotifierItem protocol once a watcher with a host is on the bus.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include "app/desktop/failurewatch.h"
#include "app/desktop/notifications.h"
#include "app/desktop/trayicon.h"
#include "app/mainwindow/imagelist.h"
#include "testsupport.h"

using namespace stampel;

namespace {

// Calls the named method on the service's /StandIn object over the session bus and waits for the
// reply, which carries one string holding JSON. An error reply, an empty reply or JSON that is not
// an array all give an empty array, so the QTRY checks that poll through here keep waiting rather
// than failing at once.
QJsonArray askStandIn(const QString& service, const QString& method)
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        service, QStringLiteral("/StandIn"), QStringLiteral("org.stampel.StandIn"), method));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return QJsonDocument::fromJson(reply.arguments().first().toString().toUtf8()).array();
}

// The notification server process is reached under the freedesktop notifications name and the tray
// host under the StatusNotifierWatcher name; both are given to askStandIn.
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// Pictures come back as base64 text of PNG data; text or data that does not decode gives a null
// image.
QImage decodePng(const QJsonValue& v)
{
    return QImage::fromData(QByteArray::fromBase64(v.toString().toLatin1()), "PNG");
}

// The largest of an item's pictures.
QImage largestPicture(const QJsonArray& pictures)
{
    // The null start has width 0, so the first picture that decodes wins. Because the test is
    // strictly wider, the earlier of two equal widths stays. An empty array returns a null image,
    // which hasRedMark reads as no mark.
    QImage best;
    for (const QJsonValue& p : pictures) {
        const QImage image = decodePng(p.toObject().value(QStringLiteral("png")));
        if (image.width() > best.width())
            best = image;
    }
    return best;
}

bool hasRedMark(const QImage& picture)
{
    if (picture.isNull())
        return false;
    // Samples one point a sixth of the way in from the top right corner; for a 24x24 picture that
    // is x = 24 - 4 = 20, y = 4. Only a strong red there counts as the mark.
    const QColor c = picture.pixelColor(picture.width() - picture.width() / 6, picture.height() / 6);
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}

}  // namespace

class DesktopBusTest : public QObject {
    Q_OBJECT

    QProcess notificationServer;
    // Both processes start once in initTestCase and live for the whole run, so what they record
    // piles up from test to test.
    QProcess trayHost;
    // A fresh env and main are made in init and deleted in cleanup for each test.
    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;

    // In the reports these tests build, the second field set means a failed rename and the third
    // set means a caught-up rename; the message shown here becomes the notification's body.
    static RenameReport failure(const QString& caption)
    {
        return {caption, true, false, QStringLiteral("Error: in.log does not exist.")};
    }
    static QJsonArray notifications() { return askStandIn(kNotifications, QStringLiteral("Notifications")); }
    // Gives an empty object unless exactly one item is registered, so a poll on it waits until the
    // program's own item alone is there.
    static QJsonObject trayItem()
    {
        const QJsonArray items = askStandIn(kWatcher, QStringLiteral("Items"));
        return items.size() == 1 ? items.first().toObject() : QJsonObject{};
    }

    // Starts the desktop binary in the given mode and forwards its stderr. It allows 5 s to start,
    // then gathers stdout until "ready" shows up, waiting at most 10 s for each chunk. Because
    // output is collected across reads, the word is still found if it arrives split. It returns
    // false if the process exits or goes quiet first.
    static bool start(QProcess& p, const QString& mode, const QStringList& more = {})
    {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(STAMPEL_DESKTOP_STANDIN), QStringList{mode} + more);
        if (!p.waitForStarted(5000))
            return false;
        QByteArray out;
        while (!out.contains("ready") && p.waitForReadyRead(10000))
            out += p.readAllStandardOutput();
        return out.contains("ready");
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run this test on a session bus of its own");
        // Checked before the server starts, so the later available() check shows that availability
        // depends on the server being on the bus.
        QVERIFY(!DesktopNotifications().available());  // no server yet
        QVERIFY(start(notificationServer, QStringLiteral("notifications"),
                      {QStringLiteral("--render"), QStringLiteral(STAMPEL_RENDER_DIR)}));
        // The tray host before the first tray icon: Qt looks for one once.
        QVERIFY(start(trayHost, QStringLiteral("tray")));
        QVERIFY(DesktopNotifications().available());
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    }
    // Each process gets a terminate request and up to 5 s to exit, one after the other.
    void cleanupTestCase()
    {
        for (QProcess* p : {&notificationServer, &trayHost}) {
            p->terminate();
            p->waitForFinished(5000);
        }
    }
    // The placement store is cleared before and after each test so that a window position saved in
    // one test cannot move the window in the next.
    void init()
    {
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
        // A notification click sets this variable in the process environment, as the click test
        // checks; unsetting it keeps the next test from inheriting a token.
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }

    void outOfSight_eachFailureAndCatchUpSendsOneNotification_withIconEntryAndDefaultAction()
    {
        // Loads from a file that does not exist under the test home. The window is never shown, so
        // it counts as out of sight.
        main->Form_Load(env->home.filePath(QStringLiteral("none.stj")));
        // The server keeps every notification it has received across tests, so counts are taken
        // relative to this starting size.
        const qsizetype before = notifications().size();
        // Hidden: a failure and a catch-up each send one; a rename that went well none.
        main->failures->report(failure(QStringLiteral("File Stampel 2")));
        main->failures->report({QStringLiteral("File Stampel 3"), false, false, QStringLiteral("renamed")});
        main->failures->report({QStringLiteral("File Stampel 1"), false, true, QStringLiteral("caught up")});
        QTRY_COMPARE(notifications().size(), before + 2);
        const QJsonArray sent = notifications();
        // The new notifications arrive in report order, so the failure sits at index before and
        // the catch-up right after it.
        const QJsonObject failed = sent.at(before).toObject();
        const QJsonObject caughtUp = sent.at(before + 1).toObject();
        QCOMPARE(failed.value(QStringLiteral("appName")).toString(), QStringLiteral("Stampel"));
        QCOMPARE(failed.value(QStringLiteral("summary")).toString(),
                 QStringLiteral("Stampel: File Stampel 2 could not rename its file"));
        QCOMPARE(failed.value(QStringLiteral("body")).toString(),
                 QStringLiteral("Error: in.log does not exist."));
        QCOMPARE(caughtUp.value(QStringLiteral("summary")).toString(),
                 QStringLiteral("Stampel: File Stampel 1 caught up a missed rename"));
        const QJsonObject hints = failed.value(QStringLiteral("hints")).toObject();
        QCOMPARE(hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("stampel"));
        // Urgency follows the notification spec's levels: 2 (critical) for a failure, 1 (normal)
        // for a catch-up.
        QCOMPARE(hints.value(QStringLiteral("urgency")).toInt(), 2);
        QCOMPARE(caughtUp.value(QStringLiteral("hints")).toObject().value(QStringLiteral("urgency")).toInt(),
                 1);
        // The spec's "default" action is the one a click on the notification's body invokes; the
        // click test depends on it.
        QCOMPARE(failed.value(QStringLiteral("actions")).toArray().first().toString(),
                 QStringLiteral("default"));
        // The program's own icon: by name where the theme has it, else its picture.
        if (applicationIcon().name().isEmpty()) {
            const QJsonObject image = hints.value(QStringLiteral("image-data")).toObject();
            QCOMPARE(image.value(QStringLiteral("width")).toInt(), 48);
            QVERIFY(image.value(QStringLiteral("hasAlpha")).toBool());
            const QImage picture = decodePng(image.value(QStringLiteral("png")));
            QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);  // transparent around the sheet
        } else {
            QCOMPARE(failed.value(QStringLiteral("appIcon")).toString(), QStringLiteral("stampel"));
        }

        // The server reads markup in the body: a file's name is shown as it is.
        main->failures->report({QStringLiteral("File Stampel 4"), true, false,
                                QStringLiteral("Error: R&D <weekly>.log does not exist.")});
        QTRY_COMPARE(notifications().size(), before + 3);
        QCOMPARE(notifications().last().toObject().value(QStringLiteral("body")).toString(),
                 QStringLiteral("Error: R&amp;D &lt;weekly&gt;.log does not exist."));

        // In sight: failures are in the history pane, and nothing is sent.
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        main->failures->report(failure(QStringLiteral("File Stampel 2")));
        QTest::qWait(100);  // a Notify call would have reached the server by now
        // An unchanged count shows that no Notify call was made while the window was in sight.
        QCOMPARE(notifications().size(), before + 3);
        main->hide();
    }

    void clickOnTheNotification_bringsTheMainWindowBack_withTheActivationToken()
    {
        main->Form_Load(env->home.filePath(QStringLiteral("none.stj")));
        main->setWindowStateCode(1);  // in the tray
        QVERIFY(!main->isVisible());
        const qsizetype before = notifications().size();
        main->failures->report(failure(QStringLiteral("File Stampel 1")));
        QTRY_COMPARE(notifications().size(), before + 1);
        // The server's id for this notification, needed to address it in the Click call below.
        const uint id = uint(notifications().last().toObject().value(QStringLiteral("id")).toInt());
        // Known once the server's answer is back.
        QTRY_COMPARE(main->failures->notifications()->openCount(), 1);

        QSignalSpy clicked(main->failures, &FailureWatch::notificationClicked);
        // Asks the server to report the default action for the notification with this id, together
        // with an activation token; the signal is expected to pass the token through.
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(kNotifications, QStringLiteral("/StandIn"),
                                           QStringLiteral("org.stampel.StandIn"), QStringLiteral("Click"))
            << id << QStringLiteral("token-42"));
        QTRY_COMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toString(), QStringLiteral("token-42"));
        // Polled, because the window comes back asynchronously after the signal.
        QTRY_VERIFY(main->isVisible() && !main->isMinimized());
        QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-42"));
        // Shown, the alert is over.
        QTRY_COMPARE(main->failures->unseenFailures(), 0);
        main->hide();
    }

    void statusNotifierItem_alertIsStampelsOwnIcon_andTheTipKeepsNamingTheNextRenames()
    {
        main->Form_Load(env->home.filePath(QStringLiteral("none.stj")));
        // Waits until the tray host has read the item's properties at least once, so that the
        // values checked below are the ones Qt published.
        QTRY_VERIFY(trayItem().value(QStringLiteral("reads")).toInt() > 0);
        QJsonObject item = trayItem();
        QCOMPARE(item.value(QStringLiteral("Status")).toString(), QStringLiteral("Active"));
        QVERIFY(item.value(QStringLiteral("ToolTipTitle")).toString().startsWith(QStringLiteral("Stampel")));
        // Before any failure, the tray icon has no mark.
        QVERIFY(!hasRedMark(largestPicture(item.value(QStringLiteral("IconPixmap")).toArray())));

        const qsizetype before = notifications().size();
        main->failures->report(failure(QStringLiteral("File Stampel 1")));
        // Polled, because the marked icon reaches the host only after a property update over the
        // bus.
        QTRY_VERIFY(hasRedMark(largestPicture(trayItem().value(QStringLiteral("IconPixmap")).toArray())));
        QTRY_VERIFY(trayItem()
                        .value(QStringLiteral("ToolTipTitle"))
                        .toString()
                        .contains(QStringLiteral("1 failed rename since you last looked")));
        item = trayItem();
        // The item's own icon with the mark, the item as usual: no attention
        // state with a stock icon, and its tip not the notification's text.
        QCOMPARE(item.value(QStringLiteral("Status")).toString(), QStringLiteral("Active"));
        QVERIFY(
            item.value(QStringLiteral("ToolTipTitle")).toString().startsWith(QStringLiteral("Stampel\n")));
        const QImage alert = largestPicture(item.value(QStringLiteral("IconPixmap")).toArray());
        // Compared pixel for pixel with alertIcon applied to the program icon at the size the item
        // sent. Both sides are converted to ARGB32 so that a difference in format alone does not
        // fail the comparison.
        QCOMPARE(alert.convertToFormat(QImage::Format_ARGB32),
                 FailureWatch::alertIcon(applicationIcon())
                     .pixmap(alert.size())
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32));
        // One notification, the program's own: none through the tray besides.
        QTest::qWait(100);
        // Exactly one new notification means the tray did not send a message of its own.
        QCOMPARE(notifications().size(), before + 1);
        QCOMPARE(notifications().last().toObject().value(QStringLiteral("appName")).toString(),
                 QStringLiteral("Stampel"));
        // The desktop-entry hint marks the notification as coming from the program's own notifier.
        QVERIFY(notifications()
                    .last()
                    .toObject()
                    .value(QStringLiteral("hints"))
                    .toObject()
                    .contains(QStringLiteral("desktop-entry")));
    }

    void statusNotifierItem_leftClickShowsAndHidesTheMainWindow()
    {
        main->Form_Load(env->home.filePath(QStringLiteral("none.stj")));
        main->setWindowStateCode(1);
        QVERIFY(!main->isVisible());
        // Polled until the item has registered with the watcher.
        QTRY_VERIFY(!trayItem().isEmpty());
        // The bus name the item registered under; Activate is sent to that item through the
        // watcher.
        const QString service = trayItem().value(QStringLiteral("service")).toString();
        auto click = [&] {
            QDBusConnection::sessionBus().call(
                QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StandIn"),
                                               QStringLiteral("org.stampel.StandIn"),
                                               QStringLiteral("Activate"))
                << service);
        };
        // Three clicks in a row: the first shows the window, the second hides it and the third
        // shows it again, so the toggle is checked in both directions and after a hide.
        click();
        QTRY_VERIFY(main->isVisible() && !main->isMinimized());
        click();
        QTRY_VERIFY(!main->isVisible());
        click();
        QTRY_VERIFY(main->isVisible() && !main->isMinimized());
        main->hide();
    }
};

// Runs initTestCase, then each test slot between init and cleanup, then cleanupTestCase.
QTEST_MAIN(DesktopBusTest)
#include "test_desktop_bus.moc"
