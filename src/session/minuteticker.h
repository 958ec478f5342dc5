#pragma once
// The one tick of the windowed program, shared by every session window. A
// session's Timer1 is a membership in it, not a timer of its own: a hundred
// sessions wake the program a few times a minute, not a hundred times.
//
// The ticker looks at the clocks as the headless runner does (TickPacer): a
// tick at the start of every minute, and one at once when the clocks part
// (the computer slept, the clock was set). At a tick, every active session
// decides and renames (Timer1's timeout), and every idle one looks again at
// what its next-run line shows (minutePassed), each from the one reading of
// the clocks the tick made.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <vector>

#include "core/systemclock.h"
#include "session/sessiontick.h"

namespace stampel {

class MinuteTimer;

class MinuteTicker : public QObject {
    Q_OBJECT
public:
    explicit MinuteTicker(QObject* parent = nullptr);
    ~MinuteTicker() override;

    // The ticker of the program's sessions.
    static MinuteTicker& shared();

    // A tick now, from a fresh reading of the clocks (appTickSource()): every
    // member hears it, in the order in which they joined.
    void tick();
    // What the timer does when it fires: a look at the clocks, a tick when the
    // pacer says so, and the timer set for the next look. Tests call it too.
    void look();

    // The reading of the tick being delivered; none between ticks.
    const TickStamp* delivering() const { return delivering_; }

    int memberCount() const;

private:
    friend class MinuteTimer;
    void join(MinuteTimer* member);
    void leave(MinuteTimer* member);
    void deliver(const TickStamp& now);
    void schedule(const TickStamp& now);

    void dropLeft();

    // The one timer behind all the looks (running while there are members).
    QTimer timer_{this};
    TickPacer pacer_;
    // In joining order, each with its place in that order: a member that
    // leaves is found by it and only marked, as timer nullptr. Windows go in
    // any order (the oldest first, as the main window deletes them), and
    // taking each out of the list there and then would move all behind it.
    struct Member {
        std::uint64_t joined;
        MinuteTimer* timer;
    };
    std::vector<Member> members_;
    std::size_t left_ = 0;  // members marked as left, still in the list
    std::uint64_t joins_ = 0;
    int ticking_ = 0;  // depth of deliver() calls in progress
    const TickStamp* delivering_ = nullptr;
};

// A session window's Timer1: a member of the shared tick for as long as the
// window lives; enabled (active) while the session is active. An active timer
// emits timeout() at each tick, an idle one minutePassed().
class MinuteTimer : public QObject {
    Q_OBJECT
public:
    explicit MinuteTimer(QObject* parent = nullptr, MinuteTicker* ticker = nullptr);
    ~MinuteTimer() override;

    bool isActive() const { return active_; }
    // Enabled: the next tick is its first timeout.
    void start() { active_ = true; }
    void stop() { active_ = false; }

    // The reading of the tick this timer hears now, or a fresh one outside a tick.
    TickStamp stamp() const;

signals:
    void timeout();
    void minutePassed();

private:
    friend class MinuteTicker;
    MinuteTicker* ticker_;
    std::uint64_t joined_ = 0;  // its place in the ticker's joining order
    bool active_ = false;
};

}  // namespace stampel
