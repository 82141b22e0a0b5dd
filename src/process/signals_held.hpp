#pragma once
// Signals held off the calling thread for a while, as both programs need
// it: a signal that comes meanwhile waits, and is taken once it ends.

#include <signal.h>

#include <span>

namespace sprintova::process {

sigset_t SignalSet(std::span<const int> numbers);

class SignalsHeld {
 public:
  explicit SignalsHeld(const sigset_t& signals);
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace sprintova::process
