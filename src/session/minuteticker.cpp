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
    for (const Member& m : members_) {
        if (m.timer)
            m.timer->ticker_ = nullptr;
    }
}

MinuteTicker& MinuteTicker::shared()
{
    static MinuteTicker ticker;
    return ticker;
}

int MinuteTicker::memberCount() const
{
    return static_cast<int>(members_.size() - left_);
}

void MinuteTicker::schedule(const TickStamp& now)
{
    timer_.start(TickPacer::msToNextLook(now));
}

void MinuteTicker::join(MinuteTimer* member)
{
    member->joined_ = ++joins_;
    members_.push_back({member->joined_, member});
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
    const auto it = std::lower_bound(members_.begin(), members_.end(), member->joined_,
                                     [](const Member& m, std::uint64_t joined) { return m.joined < joined; });
    if (it == members_.end() || it->timer != member)
        return;
    it->timer = nullptr;
    ++left_;
    // While deliver() walks the list it tidies up afterwards. Otherwise the
    // marked members go once they are half the list: each one's share of
    // that stays the same, however many there are.
    if (!ticking_ && left_ * 2 > members_.size())
        dropLeft();
    if (memberCount() == 0)
        timer_.stop();
}

void MinuteTicker::dropLeft()
{
    members_.erase(std::remove_if(members_.begin(), members_.end(), [](const Member& m) { return !m.timer; }),
                   members_.end());
    left_ = 0;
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
        if (MinuteTimer* m = members_[i].timer) {
            if (m->isActive())
                emit m->timeout();
            else
                emit m->minutePassed();
        }
    }
    delivering_ = outer;
    if (--ticking_ == 0 && left_ > 0)
        dropLeft();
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
