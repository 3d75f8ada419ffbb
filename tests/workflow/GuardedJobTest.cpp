// What a job's guard turns an escaping exception into: the sentence the user reads.
#include "workflow/GuardedJob.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace brindle {
namespace {

TEST(GuardedJobTest, AnEscapingExceptionBecomesTheJobsFailure) {
    const struct {
        const char* what;
        std::function<void()> body;
        std::string reason;  // empty: the body ran to its end
    } cases[] = {
        {"no throw", [] {}, ""},
        {"std exception", [] { throw std::runtime_error("the disk went away"); },
         "The scan failed: the disk went away"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "The scan failed: std::bad_alloc"},
        {"not an exception", [] { throw 42; }, "The scan failed with an unknown error"},
    };
    for (const auto& c : cases) {
        const Status guarded = RunGuarded("The scan", c.body);
        EXPECT_EQ(guarded.ok(), c.reason.empty()) << c.what;
        EXPECT_EQ(guarded.message(), c.reason) << c.what;
    }
}

}  // namespace
}  // namespace brindle
