#include "session/minuteticker.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace stampel {

namespace {

class SystemTime final : public MinuteTicker::Time {
public:
    MinuteTicker::Reading read() const override
    {
        const QDateTime t = QDateTime::currentDateTime();
        const QDate d = t.date();
        const QTime tm = t.time();
        MinuteTicker::Reading r;
        r.local = {d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second()};
        r.utcMs = t.toMSecsSinceEpoch();
        // The monotonic clock (CLOCK_MONOTONIC on Linux), which does not run
        // while the computer sleeps.
        r.monotonicMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
        return r;
    }
};

const SystemTime& systemTime()
{
    static const SystemTime t;
    return t;
}

// A timer that fires this much before the minute it waits for has fired
// early (the wall clock was slewed meanwhile) and waits on; more than this,
// and the clock was set back: the tick comes at once.
constexpr std::int64_t kEarlyToleranceMs = 1000;

}  // namespace

MinuteTicker::MinuteTicker(const Time* time, QObject* parent)
    : QObject(parent), time_(time ? time : &systemTime())
{
    setObjectName(QStringLiteral("minuteTicker"));
    timer_.setObjectName(QStringLiteral("minuteTimer"));
    timer_.setSingleShot(true);
    // Precise: a coarse timer may fire up to 5% of its interval early or late.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &MinuteTicker::fire);
}

MinuteTicker::~MinuteTicker()
{
    for (MinuteTimer* m : members_) {
        if (m) {
            m->active_ = false;
            m->ticker_ = nullptr;
        }
    }
}

MinuteTicker& MinuteTicker::shared()
{
    static MinuteTicker ticker;
    return ticker;
}

void MinuteTicker::setTime(const Time* time)
{
    time_ = time ? time : &systemTime();
}

MinuteTicker::Reading MinuteTicker::read() const
{
    return time_->read();
}

std::int64_t MinuteTicker::msToNextMinute(std::int64_t utcMs)
{
    // Minutes start at whole multiples of 60 s since 1970 in every time zone
    // the computer can be set to: zone offsets are whole minutes.
    const std::int64_t into = ((utcMs % 60000) + 60000) % 60000;
    return 60000 - into;
}

int MinuteTicker::memberCount() const
{
    return static_cast<int>(std::count_if(members_.begin(), members_.end(), [](auto* m) { return m; }));
}

void MinuteTicker::schedule(std::int64_t utcMs)
{
    const std::int64_t wait = msToNextMinute(utcMs);
    nextMinuteUtcMs_ = utcMs + wait;
    timer_.start(static_cast<int>(wait));
}

void MinuteTicker::join(MinuteTimer* member)
{
    members_.push_back(member);
    if (!timer_.isActive())
        schedule(read().utcMs);
}

void MinuteTicker::leave(MinuteTimer* member)
{
    const auto it = std::find(members_.begin(), members_.end(), member);
    if (it == members_.end())
        return;
    if (ticking_)
        *it = nullptr;  // tick() is walking the list; it tidies up afterwards
    else
        members_.erase(it);
    if (memberCount() == 0)
        timer_.stop();
}

void MinuteTicker::fire()
{
    const Reading reading = read();
    const std::int64_t early = nextMinuteUtcMs_ - reading.utcMs;
    if (early > 0 && early <= kEarlyToleranceMs) {
        timer_.start(static_cast<int>(early));
        return;
    }
    // Scheduled first: a tick that runs long, or opens a window with an event
    // loop of its own, does not hold up the next one.
    schedule(reading.utcMs);
    deliver(reading);
    if (memberCount() == 0)
        timer_.stop();
}

void MinuteTicker::tick()
{
    deliver(read());
}

void MinuteTicker::deliver(const Reading& now)
{
    ++ticking_;
    // Sessions that join during the tick first hear the next one.
    const std::size_t count = members_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (MinuteTimer* m = members_[i])
            m->deliver(now);
    }
    if (--ticking_ == 0)
        members_.erase(std::remove(members_.begin(), members_.end(), nullptr), members_.end());
}

MinuteTimer::MinuteTimer(QObject* parent, MinuteTicker* ticker)
    : QObject(parent), ticker_(ticker ? ticker : &MinuteTicker::shared())
{}

MinuteTimer::~MinuteTimer()
{
    stop();
}

void MinuteTimer::start()
{
    if (!ticker_)
        return;
    stop();
    active_ = true;
    last_ = ticker_->read();
    ticker_->join(this);
}

void MinuteTimer::stop()
{
    if (!active_)
        return;
    active_ = false;
    if (ticker_)
        ticker_->leave(this);
}

void MinuteTimer::deliver(const MinuteTicker::Reading& now)
{
    const std::int64_t wall = now.utcMs - last_.utcMs;
    const std::int64_t real = now.monotonicMs - last_.monotonicMs;
    tick_ =
        MinuteTick{now.local, last_.local, std::llabs(wall - real) <= MinuteTicker::kContinuityToleranceMs};
    last_ = now;
    emit timeout();
}

}  // namespace stampel
