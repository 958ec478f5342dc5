#include "core/systemclock.h"

#include <chrono>
#include <ctime>

namespace stampel {

namespace {

// Ticks come at the start of each minute; one that comes this much later
// still follows its predecessor without a break.
constexpr std::int64_t kLongestTickGapMs = 3 * 60 * 1000;
// The system and monotonic clocks may drift apart this much in one gap before
// the system clock counts as set (a time service slews far more slowly).
constexpr std::int64_t kClockAgreementMs = 2000;

LocalDateTime localTime(std::time_t t)
{
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
            tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

}  // namespace

LocalDateTime SystemClock::now() const
{
    return localTime(std::time(nullptr));
}

TickStamp systemTickStamp()
{
    using namespace std::chrono;
    const auto system = system_clock::now();
    const auto monotonic = steady_clock::now();
    TickStamp s;
    s.systemMs = duration_cast<milliseconds>(system.time_since_epoch()).count();
    s.monotonicMs = duration_cast<milliseconds>(monotonic.time_since_epoch()).count();
    // Whole seconds of the same reading, so the wall time and systemMs agree.
    const std::int64_t seconds = s.systemMs >= 0 ? s.systemMs / 1000 : (s.systemMs - 999) / 1000;
    s.wall = localTime(static_cast<std::time_t>(seconds));
    return s;
}

bool ranContinuously(const TickStamp& before, const TickStamp& after)
{
    const std::int64_t monotonic = after.monotonicMs - before.monotonicMs;
    const std::int64_t system = after.systemMs - before.systemMs;
    if (monotonic < 0 || monotonic > kLongestTickGapMs)
        return false;
    const std::int64_t drift = system - monotonic;
    return drift <= kClockAgreementMs && drift >= -kClockAgreementMs;
}

}  // namespace stampel
