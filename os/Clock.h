// The one way Brindle's Qt-free code reads the time, so that a test can set it: the
// calendar time for names, schedules and registry write times, and a steady time for
// waits and intervals.
#pragma once

#include <chrono>
#include <cstdint>

namespace brindle {

class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;
    using SteadyTime = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    // The calendar time; it jumps when the machine's time is set.
    virtual WallTime wallTime() const = 0;
    // Never goes back; for deadlines and intervals only, its zero means nothing.
    virtual SteadyTime steadyTime() const = 0;

    // The calendar time in whole seconds since 1970-01-01 00:00 UTC.
    std::int64_t secondsSinceEpoch() const;
};

// The host's clocks.
const Clock& HostClock();

}  // namespace brindle
