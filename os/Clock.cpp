#include "os/Clock.h"

namespace brindle {

namespace {

class HostClockImpl final : public Clock {
public:
    WallTime wallTime() const override { return std::chrono::system_clock::now(); }
    SteadyTime steadyTime() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace

std::int64_t Clock::secondsSinceEpoch() const {
    return std::chrono::duration_cast<std::chrono::seconds>(wallTime().time_since_epoch()).count();
}

const Clock& HostClock() {
    static const HostClockImpl clock;
    return clock;
}

}  // namespace brindle
