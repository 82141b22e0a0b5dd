#include "terminal/break_signal.hpp"

#include <atomic>
#include <csignal>

#include "terminal/signals.hpp"

namespace sprintova::terminal {

namespace {

std::atomic<bool> breakSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The flag first: the woken wait finds it set.
extern "C" void OnInterrupt(int) {
  breakSignalled.store(true);
  WakeTheWait();
}

}  // namespace

void InstallBreakSignal() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read or poll returns at once
  sigaction(SIGINT, &action, nullptr);
}

bool TakeBreakSignal() { return breakSignalled.exchange(false); }

}  // namespace sprintova::terminal
