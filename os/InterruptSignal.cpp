#include "os/InterruptSignal.h"

#include <csignal>

namespace brindle {

void HearInterrupt(InterruptHandler handler) { std::signal(SIGINT, handler); }

void DefaultInterrupt() { std::signal(SIGINT, SIG_DFL); }

}  // namespace brindle
