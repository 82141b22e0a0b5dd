/*
 * Blocks a set of signals for the constructing thread and puts the earlier mask back at
 * destruction.
 */
#include "process/signals_held.hpp"

#include <pthread.h>

namespace sprintova::process {

sigset_t SignalSet(std::span<const int> numbers) {
  sigset_t set;
  sigemptyset(&set);
  for (int number : numbers) sigaddset(&set, number);
  return set;
}

SignalsHeld::SignalsHeld(const sigset_t& signals) {
  pthread_sigmask(SIG_BLOCK, &signals, &before_);
}

// Restores the saved mask rather than unblocking, so signals that were already blocked stay
// blocked.
SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace sprintova::process
