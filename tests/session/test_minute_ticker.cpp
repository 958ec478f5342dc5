// The one tick that every session window shares, paced by a clock of the
// test's own: no test waits for a minute.

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

#include "session/minuteticker.h"
#include "testsupport.h"

using namespace stampel;

namespace {

const QTimer& timerOf(const MinuteTicker& ticker)
{
    return *ticker.findChild<QTimer*>(QStringLiteral("minuteTimer"));
}

}  // namespace

class MinuteTickerTest : public QObject {
    Q_OBJECT

private slots:
    void tick_reachesMembersInJoiningOrder_activeOnesTheirTimeout()
    {
        test::Surroundings env;
        MinuteTicker ticker;
        QVERIFY(!timerOf(ticker).isActive());
        QStringList heard;
        {
            MinuteTimer a(nullptr, &ticker), b(nullptr, &ticker);
            auto* c = new MinuteTimer(nullptr, &ticker);
            // One timer behind them all, running while there are members.
            QVERIFY(timerOf(ticker).isActive());
            QCOMPARE(ticker.memberCount(), 3);
            a.start();
            c->start();
            connect(&a, &MinuteTimer::timeout, this, [&] {
                heard << QStringLiteral("a");
                // Leaving while the tick goes round: c no longer hears this one.
                delete c;
                c = nullptr;
            });
            connect(&b, &MinuteTimer::timeout, this, [&] { heard << QStringLiteral("b"); });
            connect(&b, &MinuteTimer::minutePassed, this, [&] { heard << QStringLiteral("b idle"); });
            connect(c, &MinuteTimer::timeout, this, [&] { heard << QStringLiteral("c"); });

            ticker.tick();
            QCOMPARE(heard, QStringList({QStringLiteral("a"), QStringLiteral("b idle")}));
            QCOMPARE(ticker.memberCount(), 2);
            // During a tick every member hears the same reading of the clocks.
            connect(&b, &MinuteTimer::minutePassed, this, [&] {
                QVERIFY(ticker.delivering());
                QCOMPARE(b.stamp().wall, env.clock.now());
            });
            ticker.tick();
        }
        QCOMPARE(ticker.memberCount(), 0);
        QVERIFY(!timerOf(ticker).isActive());
    }

    void leavingInAnyOrder_theOthersStillHearTheTickInJoiningOrder()
    {
        test::Surroundings env;
        MinuteTicker ticker;
        std::vector<std::unique_ptr<MinuteTimer>> timers;
        QStringList heard;
        const auto joinOne = [&] {
            timers.push_back(std::make_unique<MinuteTimer>(nullptr, &ticker));
            const QString name = QString::number(timers.size() - 1);
            connect(timers.back().get(), &MinuteTimer::minutePassed, this, [&heard, name] { heard << name; });
        };
        for (int i = 0; i < 8; ++i)
            joinOne();
        const auto tickHeard = [&] {
            heard.clear();
            ticker.tick();
            return heard.join(QLatin1Char(' '));
        };
        // The oldest first, as the main window deletes its windows, then from
        // the middle and the end, with one joining in between; several
        // between two ticks, and one at a time.
        const std::vector<std::pair<std::vector<int>, const char*>> steps = {
            {{0, 1, 2}, "3 4 5 6 7"},
            {{-1, 4}, "3 5 6 7 8"},
            {{3}, "5 6 7 8"},
            {{8, 5, 7}, "6"},
        };
        for (const auto& [leaving, left] : steps) {
            for (const int one : leaving) {
                if (one < 0)
                    joinOne();
                else
                    timers[static_cast<std::size_t>(one)].reset();
            }
            QCOMPARE(tickHeard(), QString::fromLatin1(left));
            QCOMPARE(ticker.memberCount(), static_cast<int>(heard.size()));
        }
        QVERIFY(timerOf(ticker).isActive());
        timers[6].reset();
        QCOMPARE(ticker.memberCount(), 0);
        QVERIFY(!timerOf(ticker).isActive());
    }

    void look_ticksAtEachNewMinuteAndAtOnceWhenTheClockJumps()
    {
        test::Surroundings env;
        env.clock.set({2003, 5, 14, 10, 4, 12});
        MinuteTicker ticker;
        MinuteTimer timer(nullptr, &ticker);
        timer.start();
        QSignalSpy ticks(&timer, &MinuteTimer::timeout);
        // Looks come every few seconds, so a wake-up is seen soon.
        QCOMPARE(timerOf(ticker).interval(), 5000);

        env.clock.set({2003, 5, 14, 10, 4, 17});
        ticker.look();
        QCOMPARE(ticks.count(), 0);  // the same minute

        env.clock.set({2003, 5, 14, 10, 4, 59});
        QCOMPARE((ticker.look(), ticks.count()), 0);
        QCOMPARE(timerOf(ticker).interval(), 1020);  // just past the next minute
        env.clock.set({2003, 5, 14, 10, 5, 0});
        ticker.look();
        QCOMPARE(ticks.count(), 1);

        // The clock set back an hour while real time ran on five seconds: a
        // tick at once, not at the next whole minute.
        env.clock.set({2003, 5, 14, 9, 5, 5});
        env.ticks.sleptMs -= 3600000;
        ticker.look();
        QCOMPARE(ticks.count(), 2);
        ticker.look();
        QCOMPARE(ticks.count(), 2);

        // Eight hours asleep: the first look after waking ticks.
        env.clock.set({2003, 5, 14, 17, 5, 7});
        env.ticks.sleptMs += 8 * 3600000;
        ticker.look();
        QCOMPARE(ticks.count(), 3);
    }
};

QTEST_MAIN(MinuteTickerTest)
#include "test_minute_ticker.moc"
