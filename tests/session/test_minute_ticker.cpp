// The one tick at the start of every minute that all active sessions share,
// driven by a clock of the test's own: no test waits for a minute.

#include <QSignalSpy>
#include <QTest>

#include "session/minuteticker.h"

using namespace stampel;

Q_DECLARE_METATYPE(stampel::LocalDateTime)

namespace stampel {
// How QCOMPARE shows a local date and time.
char* toString(const LocalDateTime& t)
{
    return QTest::toString(QStringLiteral("%1-%2-%3 %4:%5:%6")
                               .arg(t.year)
                               .arg(t.month)
                               .arg(t.day)
                               .arg(t.hour)
                               .arg(t.minute)
                               .arg(t.second));
}
}  // namespace stampel

namespace {

// 14 May 2003, 10:04:00 local time, an hour ahead of UTC.
constexpr std::int64_t kBaseUtcMs = 1052902980000 - 3600000;

class TestTime final : public MinuteTicker::Time {
public:
    MinuteTicker::Reading reading{{2003, 5, 14, 10, 4, 0}, kBaseUtcMs, 5'000'000};

    MinuteTicker::Reading read() const override { return reading; }

    // Real time and the wall clock go on together by `ms`; the local wall time
    // is set to `local` (a change of daylight saving time moves it further).
    void pass(std::int64_t ms, const LocalDateTime& local)
    {
        reading.utcMs += ms;
        reading.monotonicMs += ms;
        reading.local = local;
    }
};

}  // namespace

class MinuteTickerTest : public QObject {
    Q_OBJECT

private slots:
    void msToNextMinute_countsToTheNextWholeMinute_data()
    {
        QTest::addColumn<qint64>("utcMs");
        QTest::addColumn<qint64>("wait");
        QTest::newRow("on the minute") << qint64(kBaseUtcMs) << qint64(60000);
        QTest::newRow("mid-minute") << qint64(kBaseUtcMs + 30250) << qint64(29750);
        QTest::newRow("last millisecond") << qint64(kBaseUtcMs + 59999) << qint64(1);
        QTest::newRow("before 1970") << qint64(-1) << qint64(1);
    }
    void msToNextMinute_countsToTheNextWholeMinute()
    {
        QFETCH(qint64, utcMs);
        QFETCH(qint64, wait);
        QCOMPARE(MinuteTicker::msToNextMinute(utcMs), wait);
    }

    void tick_reachesActiveMembersInJoiningOrder()
    {
        TestTime time;
        MinuteTicker ticker(&time);
        MinuteTimer a(nullptr, &ticker), b(nullptr, &ticker), c(nullptr, &ticker);
        QStringList heard;
        connect(&a, &MinuteTimer::timeout, this, [&] {
            heard << QStringLiteral("a");
            // Joining and leaving while the tick goes round: c first hears
            // the next tick, b no longer hears this one.
            c.start();
            b.stop();
        });
        connect(&b, &MinuteTimer::timeout, this, [&] { heard << QStringLiteral("b"); });
        connect(&c, &MinuteTimer::timeout, this, [&] { heard << QStringLiteral("c"); });

        QVERIFY(!ticker.timer().isActive());
        time.reading.utcMs += 30250;
        a.start();
        b.start();
        QVERIFY(a.isActive() && b.isActive() && !c.isActive());
        // One timer behind them all, due at the start of the next minute.
        QVERIFY(ticker.timer().isActive());
        QCOMPARE(ticker.timer().interval(), 29750);

        ticker.tick();
        QCOMPARE(heard, QStringList({QStringLiteral("a")}));
        QCOMPARE(ticker.memberCount(), 2);

        heard.clear();
        a.stop();
        ticker.tick();
        QCOMPARE(heard, QStringList({QStringLiteral("c")}));

        c.stop();
        QCOMPARE(ticker.memberCount(), 0);
        QVERIFY(!ticker.timer().isActive());
    }

    void tick_tellsThePreviousTickAndWhetherTimeRanOn_data()
    {
        QTest::addColumn<qint64>("wallMs");  // wall clock (UTC) since the start
        QTest::addColumn<qint64>("realMs");  // monotonic time since the start
        QTest::addColumn<LocalDateTime>("local");
        QTest::addColumn<bool>("continuous");
        const LocalDateTime next{2003, 5, 14, 10, 5, 0};
        QTest::newRow("the next minute") << qint64(60000) << qint64(60000) << next << true;
        QTest::newRow("a late tick") << qint64(190000) << qint64(190000)
                                     << LocalDateTime{2003, 5, 14, 10, 7, 40} << true;
        QTest::newRow("summer time begins")
            << qint64(60000) << qint64(60000) << LocalDateTime{2003, 5, 14, 11, 5, 0} << true;
        QTest::newRow("the computer slept")
            << qint64(8 * 3600000) << qint64(60000) << LocalDateTime{2003, 5, 14, 18, 5, 0} << false;
        QTest::newRow("the clock was set back")
            << qint64(-3600000 + 60000) << qint64(60000) << LocalDateTime{2003, 5, 14, 9, 5, 0} << false;
        QTest::newRow("the clock was set on")
            << qint64(3600000 + 60000) << qint64(60000) << LocalDateTime{2003, 5, 14, 11, 5, 0} << false;
    }
    void tick_tellsThePreviousTickAndWhetherTimeRanOn()
    {
        QFETCH(qint64, wallMs);
        QFETCH(qint64, realMs);
        QFETCH(LocalDateTime, local);
        QFETCH(bool, continuous);
        TestTime time;
        time.pass(30000, {2003, 5, 14, 10, 4, 30});  // activated at 10:04:30
        MinuteTicker ticker(&time);
        MinuteTimer timer(nullptr, &ticker);
        QVERIFY(!timer.lastTick());
        timer.start();
        const MinuteTicker::Reading started = time.reading;

        time.reading.utcMs = started.utcMs + wallMs;
        time.reading.monotonicMs = started.monotonicMs + realMs;
        time.reading.local = local;
        ticker.tick();
        QVERIFY(timer.lastTick());
        QCOMPARE(timer.lastTick()->now, local);
        QVERIFY(timer.lastTick()->previous);
        QCOMPARE(*timer.lastTick()->previous, started.local);
        QCOMPARE(timer.lastTick()->continuous, continuous);

        // The tick after that looks back to this one.
        time.pass(60000, {2003, 5, 14, 23, 0, 0});
        ticker.tick();
        QCOMPARE(*timer.lastTick()->previous, local);
        QVERIFY(timer.lastTick()->continuous);
    }

    void fire_ticksAtTheMinuteAndWaitsOutAnEarlyTimer()
    {
        TestTime time;
        time.pass(12000, {2003, 5, 14, 10, 4, 12});
        MinuteTicker ticker(&time);
        MinuteTimer timer(nullptr, &ticker);
        QSignalSpy ticks(&timer, &MinuteTimer::timeout);
        timer.start();
        QCOMPARE(ticker.timer().interval(), 48000);

        // The timer fires 400 ms early (the wall clock was slewed): no tick yet.
        time.pass(47600, {2003, 5, 14, 10, 4, 59});
        ticker.fire();
        QCOMPARE(ticks.count(), 0);
        QCOMPARE(ticker.timer().interval(), 400);

        // At the minute, late by 3 ms: the tick, and the next one set for the minute after.
        time.pass(403, {2003, 5, 14, 10, 5, 0});
        ticker.fire();
        QCOMPARE(ticks.count(), 1);
        QCOMPARE(ticker.timer().interval(), 59997);

        // The clock set back an hour while the timer ran: a tick at once, then
        // the timer follows the clock as it now is.
        time.reading.utcMs += 60000 - 3600000 + 1500;
        time.reading.monotonicMs += 60000;
        time.reading.local = {2003, 5, 14, 9, 6, 1};
        ticker.fire();
        QCOMPARE(ticks.count(), 2);
        QVERIFY(!timer.lastTick()->continuous);
        QCOMPARE(ticker.timer().interval(), 58497);
    }
};

QTEST_MAIN(MinuteTickerTest)
#include "test_minute_ticker.moc"
