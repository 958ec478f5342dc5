// One program per user session, both ends in this process: a first program
// that listens, and later starts that hand over to it. A later start asks
// from the main thread (which then cannot take the request: the running
// program's main thread is blocked) or from a thread of its own (the main
// thread is free).

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include "app/desktop/singleinstance.h"
#include "base/localsocket.h"

using namespace stampel;

namespace {

// A later start in a thread of its own, as another process would be; the
// main loop runs meanwhile, as the running program's does.
SingleInstance::Claim claimFromAnotherThread(const QString& folder, const QString& commandLine)
{
    std::atomic<bool> done = false;
    SingleInstance::Claim claim = SingleInstance::Claim::First;
    std::thread later([&] {
        claim = SingleInstance(folder).claim(commandLine);
        done = true;
    });
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, 10000);
    later.join();
    return ended ? claim : SingleInstance::Claim::First;
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString folder(const QString& name) const { return dir.filePath(name); }

private slots:
    void whileLoading_aLaterStartIsAnsweredAtOnce_andTheFileOpensWhenReady()
    {
        SingleInstance first(folder(QStringLiteral("loading")));
        QCOMPARE(first.claim(QString()), SingleInstance::Claim::First);
        QVERIFY2(first.problem().isEmpty(), qPrintable(first.problem()));
        QSignalSpy received(&first, &SingleInstance::commandLineReceived);

        // Still loading: its main thread takes nothing, yet the answer comes.
        SingleInstance later(folder(QStringLiteral("loading")));
        QCOMPARE(later.claim(QStringLiteral("night.stj")), SingleInstance::Claim::HandedOver);
        QCoreApplication::processEvents();
        QCOMPARE(received.count(), 0);

        first.setBusy(false);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(),
                 QDir::current().absoluteFilePath(QStringLiteral("night.stj")));
    }

    void aRequestTheMainThreadDoesNotTakeInTime_isRefused_andNeverDone()
    {
        SingleInstance first(folder(QStringLiteral("stuck")));
        QCOMPARE(first.claim(QString()), SingleInstance::Claim::First);
        first.setBusy(false);
        QSignalSpy received(&first, &SingleInstance::commandLineReceived);

        // The later start waits here, in the main thread that would take it.
        SingleInstance later(folder(QStringLiteral("stuck")));
        QCOMPARE(later.claim(QStringLiteral("/tmp/refused.stj")), SingleInstance::Claim::NoAnswer);
        QVERIFY(later.problem().contains(QLatin1String("does not answer")));

        // The request reaches the main thread now, too late: it is dropped.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(received.count(), 0);

        // And the program still takes a request in time.
        QCOMPARE(claimFromAnotherThread(folder(QStringLiteral("stuck")), QStringLiteral("/tmp/taken.stj")),
                 SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("/tmp/taken.stj"));
    }

    void aRequestLongerThanAnyCommandLine_isCutOff_andTheNextIsTaken()
    {
        const QString where = folder(QStringLiteral("long"));
        SingleInstance first(where);
        QCOMPARE(first.claim(QString()), SingleInstance::Claim::First);
        first.setBusy(false);
        QSignalSpy received(&first, &SingleInstance::commandLineReceived);
#ifndef Q_OS_WIN
        // The socket file is its owner's alone.
        QCOMPARE(QFileInfo(first.serverName()).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
#endif

        // A stranger's text: a length far beyond what follows, then a flood.
        std::atomic<bool> closed = false;
        std::thread stranger([&] {
            LocalSocket socket;
            socket.connectToServer(first.serverName());
            if (!socket.waitForConnected(5000))
                return;
            QByteArray flood(2 << 20, '\xff');
            socket.write(flood);
            socket.waitForBytesWritten(5000);
            while (socket.state() == LocalSocket::ConnectedState && socket.waitForReadyRead(5000))
                socket.readAll();
            closed = socket.state() != LocalSocket::ConnectedState;
        });
        QVERIFY(QTest::qWaitFor([&] { return closed.load(); }, 10000));
        stranger.join();
        QCOMPARE(received.count(), 0);

        QCOMPARE(claimFromAnotherThread(where, QStringLiteral("/tmp/next.stj")),
                 SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("/tmp/next.stj"));
    }

    void aRuntimeFolderTooLongForASocketPath_stillHandsOver()
    {
        // Far beyond the 108 bytes of a local socket's address.
        const QString deep = folder(QStringLiteral("deep/") + QString(60, QLatin1Char('d')) +
                                    QLatin1Char('/') + QString(60, QLatin1Char('e')));
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(QFile::encodeName(deep).size() > 130);
        SingleInstance first(deep);
        QCOMPARE(first.claim(QString()), SingleInstance::Claim::First);
        QVERIFY2(first.problem().isEmpty(), qPrintable(first.problem()));
        first.setBusy(false);
        QSignalSpy received(&first, &SingleInstance::commandLineReceived);

        QCOMPARE(claimFromAnotherThread(deep, QString()), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QString());
    }

    void aProgramThatCannotListen_saysSo_andLetsGoOfTheLock()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows listens on a named pipe: no file in the runtime folder can stand in its way");
#endif
        // A folder in the socket's place, which no program may remove.
        const QString blocked = folder(QStringLiteral("blocked"));
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/stampel.socket/kept")));
        SingleInstance first(blocked);
        QCOMPARE(first.claim(QString()), SingleInstance::Claim::First);
        QVERIFY2(first.problem().contains(QLatin1String("cannot listen")), qPrintable(first.problem()));

        // A later start does not wait for an answer that cannot come: it runs.
        SingleInstance later(blocked);
        QCOMPARE(later.claim(QString()), SingleInstance::Claim::First);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "test_single_instance.moc"
