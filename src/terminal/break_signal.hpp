#pragma once
// Ctrl+Break on a Unix terminal: the interrupt character raises SIGINT, whose
// handler only sets an atomic flag that the program thread takes when it
// checks for a break, and wakes a wait for a key through the wake pipe
// (signals.hpp), so that a break landing just before the wait begins still
// cuts it short.

namespace sprintova::terminal {

void InstallBreakSignal();
// True once for each interrupt since the last call.
bool TakeBreakSignal();

}  // namespace sprintova::terminal
