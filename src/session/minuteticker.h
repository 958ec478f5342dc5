#pragma once
// One tick at the start of every minute, shared by all active sessions. A
// session's Timer1 is a membership in it, not a timer of its own: a hundred
// active sessions wake the program once a minute, not a hundred times. A tick
// comes at the start of a minute, so even a late one still lies inside the
// minute it was meant for.
//
// Each tick tells a session the wall time of its previous tick (or of its
// activation, before its first tick) and whether the time since then passed
// evenly: real (monotonic) time went on as the wall clock did, with no sleep
// of the computer and no setting of the clock in between.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/datetime.h"

namespace stampel {

class MinuteTimer;

// What a session learns at a tick.
struct MinuteTick {
    LocalDateTime now;  // the local wall time of this tick
    std::optional<LocalDateTime> previous;  // this session's previous tick, or its activation
    bool continuous = false;  // no sleep and no clock change since `previous`
};

class MinuteTicker : public QObject {
    Q_OBJECT
public:
    // One reading of the clocks the ticker uses.
    struct Reading {
        LocalDateTime local;  // the local wall clock, as the sessions read it
        std::int64_t utcMs = 0;  // the wall clock: milliseconds since 1970 (UTC)
        std::int64_t monotonicMs = 0;  // real time: never set, and stands still while the computer sleeps
    };
    // Where the ticker reads the time; tests put a clock of their own in its place.
    class Time {
    public:
        virtual ~Time() = default;
        virtual Reading read() const = 0;
    };

    // Wall and real time may part by this much between two readings before
    // the time between them no longer counts as continuous.
    static constexpr std::int64_t kContinuityToleranceMs = 2000;

    // `time` nullptr: the system's clocks.
    explicit MinuteTicker(const Time* time = nullptr, QObject* parent = nullptr);
    ~MinuteTicker() override;

    // The ticker of the program's sessions.
    static MinuteTicker& shared();

    void setTime(const Time* time);  // nullptr restores the system's clocks
    Reading read() const;

    // A tick: every session that is a member now hears it, in the order in
    // which they joined.
    void tick();
    // What the timer does when it fires: a tick, unless it fired a moment
    // before the minute it waits for (then it waits on); and the timer set
    // for the next minute. Tests call it themselves.
    void fire();

    // The milliseconds from `utcMs` to the start of the next minute.
    static std::int64_t msToNextMinute(std::int64_t utcMs);

    int memberCount() const;
    // The one timer behind all the ticks (for tests: running only while
    // there are members, due at the start of the next minute).
    const QTimer& timer() const { return timer_; }

private:
    friend class MinuteTimer;
    void join(MinuteTimer* member);
    void leave(MinuteTimer* member);
    void deliver(const Reading& now);
    void schedule(std::int64_t utcMs);

    const Time* time_;
    QTimer timer_;
    std::vector<MinuteTimer*> members_;  // nullptr: left during a tick
    std::int64_t nextMinuteUtcMs_ = 0;  // the start of the minute the timer waits for
    int ticking_ = 0;  // depth of tick() calls in progress
};

// A session's Timer1: enabled (active) while the session is active, and then
// its timeout() comes with every shared minute tick.
class MinuteTimer : public QObject {
    Q_OBJECT
public:
    explicit MinuteTimer(QObject* parent = nullptr, MinuteTicker* ticker = nullptr);
    ~MinuteTimer() override;

    bool isActive() const { return active_; }
    // Joins the shared tick; the first timeout comes at the start of the next
    // minute. Starting an active timer starts it afresh.
    void start();
    void stop();

    // The tick being delivered (or the last one delivered); none before the first.
    const std::optional<MinuteTick>& lastTick() const { return tick_; }

signals:
    void timeout();

private:
    friend class MinuteTicker;
    void deliver(const MinuteTicker::Reading& now);

    MinuteTicker* ticker_;
    bool active_ = false;
    MinuteTicker::Reading last_;  // the previous tick's reading, or the start's
    std::optional<MinuteTick> tick_;
};

}  // namespace stampel
