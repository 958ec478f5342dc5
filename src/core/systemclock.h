#pragma once
// The computer's own clock, read with the standard library alone, for code
// that runs without the windows: the local date and time, and the stamp a
// session's tick takes to tell a clock minute that passed from one that was
// jumped over or slept through.

#include <cstdint>

#include "core/datetime.h"

namespace stampel {

// The local date and time of the system clock, in the system's time zone.
class SystemClock final : public Clock {
public:
    LocalDateTime now() const override;
};

// One reading of the clocks at a tick: the local wall time, the system time
// (milliseconds since 1970, which a user or time service may set), and the
// monotonic time (milliseconds since an arbitrary start; never set, and
// standing still while the computer sleeps).
struct TickStamp {
    LocalDateTime wall;
    std::int64_t systemMs = 0;
    std::int64_t monotonicMs = 0;
};

// Reads the three clocks at once.
TickStamp systemTickStamp();

// Where a session's ticks read the time; tests hand out stamps of their own.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual TickStamp stamp() const = 0;
};

class SystemTickSource final : public TickSource {
public:
    TickStamp stamp() const override { return systemTickStamp(); }
};

// Whether time ran on without a break from `before` to `after`: the monotonic
// clock moved by about a minute (ticks come once a minute, a late one a little
// later) and the system clock moved by as much. A sleep of the computer or a
// clock that was set makes the two differ.
bool ranContinuously(const TickStamp& before, const TickStamp& after);

}  // namespace stampel
