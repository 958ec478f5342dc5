#include "session/minuteticker.h"

#include <algorithm>

#include "base/seams.h"
#include "session/openfiles.h"

namespace stampel {

MinuteTicker::MinuteTicker(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("minuteTicker"));
    timer_.setObjectName(QStringLiteral("minuteTimer"));
    timer_.setSingleShot(true);
    // Precise: a coarse timer may fire up to 5% of its interval early or late.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &MinuteTicker::look);
}

MinuteTicker::~MinuteTicker()
{
    for (MinuteTimer* m : members_) {
        if (m)
            m->ticker_ = nullptr;
    }
}

MinuteTicker& MinuteTicker::shared()
{
    static MinuteTicker ticker;
    return ticker;
}

int MinuteTicker::memberCount() const
{
    return static_cast<int>(std::count_if(members_.begin(), members_.end(), [](auto* m) { return m; }));
}

void MinuteTicker::schedule(const TickStamp& now)
{
    timer_.start(TickPacer::msToNextLook(now));
}

void MinuteTicker::join(MinuteTimer* member)
{
    members_.push_back(member);
    if (!timer_.isActive()) {
        // The pacer's first look would tick at once: the first look after a
        // quiet spell starts the count of minutes afresh instead.
        const TickStamp now = appTickSource().stamp();
        pacer_ = TickPacer(now);
        pacer_.isTick(now);
        schedule(now);
    }
}

void MinuteTicker::leave(MinuteTimer* member)
{
    // Windows close newest first, most often: the search starts at the end.
    const auto it = std::find(members_.rbegin(), members_.rend(), member);
    if (it == members_.rend())
        return;
    if (ticking_)
        *it = nullptr;  // deliver() is walking the list; it tidies up afterwards
    else
        members_.erase(std::next(it).base());
    if (members_.empty())
        timer_.stop();
}

void MinuteTicker::look()
{
    const TickStamp now = appTickSource().stamp();
    // Scheduled first: a tick that runs long, or opens a window with an event
    // loop of its own, does not hold up the next one.
    schedule(now);
    if (pacer_.isTick(now))
        deliver(now);
}

void MinuteTicker::tick()
{
    deliver(appTickSource().stamp());
}

void MinuteTicker::deliver(const TickStamp& now)
{
    ++ticking_;
    const OneLookPerTick look;
    const TickStamp* outer = delivering_;
    delivering_ = &now;
    // Sessions that join during the tick first hear the next one.
    const std::size_t count = members_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (MinuteTimer* m = members_[i]) {
            if (m->isActive())
                emit m->timeout();
            else
                emit m->minutePassed();
        }
    }
    delivering_ = outer;
    if (--ticking_ == 0)
        members_.erase(std::remove(members_.begin(), members_.end(), nullptr), members_.end());
}

MinuteTimer::MinuteTimer(QObject* parent, MinuteTicker* ticker)
    : QObject(parent), ticker_(ticker ? ticker : &MinuteTicker::shared())
{
    ticker_->join(this);
}

MinuteTimer::~MinuteTimer()
{
    if (ticker_)
        ticker_->leave(this);
}

TickStamp MinuteTimer::stamp() const
{
    if (ticker_ && ticker_->delivering())
        return *ticker_->delivering();
    return appTickSource().stamp();
}

}  // namespace stampel
