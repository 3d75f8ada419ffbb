// The guard around every worker's body: an exception the body lets out (a bad_alloc on a
// huge key, a filesystem_error from a folder that vanished) becomes a failure the job
// reports, never a thread that dies and takes the program with it.
#pragma once

#include <functional>
#include <string>

#include "os/Result.h"

namespace brindle {

// Runs body; when it throws, fails with "<job> failed: <what>" instead of the exception.
Status RunGuarded(const std::string& job, const std::function<void()>& body);

}  // namespace brindle
