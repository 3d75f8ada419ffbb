#include "support/TestClock.h"

#include <cstdlib>
#include <ctime>

namespace brindle::test {

TimeZoneScope::TimeZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) m_old = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

TimeZoneScope::~TimeZoneScope() {
    if (m_old) {
        ::setenv("TZ", m_old->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace brindle::test
