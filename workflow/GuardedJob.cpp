#include "workflow/GuardedJob.h"

#include <exception>

namespace brindle {

Status RunGuarded(const std::string& job, const std::function<void()>& body) {
    try {
        body();
        return {};
    } catch (const std::exception& exception) {
        return Error(job + " failed: " + exception.what());
    } catch (...) {
        return Error(job + " failed with an unknown error");
    }
}

}  // namespace brindle
