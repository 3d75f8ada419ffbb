// Ctrl-C (SIGINT) for the command-line tool: who hears it, and giving it back to the
// system, whose default ends the process. Both may be called from the handler itself.
#pragma once

namespace brindle {

// The handler runs on whichever thread the signal lands on, in the middle of anything:
// it may only touch lock-free atomics and call the two functions here.
using InterruptHandler = void (*)(int signal);

void HearInterrupt(InterruptHandler handler);
void DefaultInterrupt();

}  // namespace brindle
