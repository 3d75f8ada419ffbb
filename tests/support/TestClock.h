// A clock that says what the test tells it, for names and schedules taken from the time.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "os/Clock.h"

namespace brindle::test {

class TestClock final : public Clock {
public:
    // Starts at 1970-01-01 00:00:00 UTC, the steady time at its zero.
    TestClock() = default;
    explicit TestClock(std::int64_t secondsSinceEpoch) { setSeconds(secondsSinceEpoch); }

    WallTime wallTime() const override { return m_wall; }
    SteadyTime steadyTime() const override { return m_steady; }

    void setSeconds(std::int64_t secondsSinceEpoch) { m_wall = WallTime(std::chrono::seconds(secondsSinceEpoch)); }
    // Moves both times on, as time passing does.
    void advance(std::chrono::nanoseconds by) {
        m_wall += std::chrono::duration_cast<WallTime::duration>(by);
        m_steady += std::chrono::duration_cast<SteadyTime::duration>(by);
    }

private:
    WallTime m_wall{};
    SteadyTime m_steady{};
};

// Sets the TZ of the process for the object's life, so that local times are the same on
// every machine.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone);
    ~TimeZoneScope();
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> m_old;
};

}  // namespace brindle::test
