/*
 * Ends a hung process from its alarm handler with an exit status of its own, and puts the status
 * that a parent later collects into words.
 */
#include "worker_death.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace sprintova::fuzz {

namespace {

// _exit may be called from a signal handler, where exit may not: it runs no atexit handlers and
// flushes no streams.
extern "C" void OnAlarm(int) { _exit(kHungStatus); }

}  // namespace

void ExitHungOnAlarm() { std::signal(SIGALRM, OnAlarm); }

std::string DeathOf(int status) {
  // Has to come before the general test for an exit, which would match this status too.
  if (WIFEXITED(status) && WEXITSTATUS(status) == kHungStatus)
    return "hung: no key asked for within " + std::to_string(kSecondsPerSequence) + " s";
  if (WIFEXITED(status))
    return "died with exit status " + std::to_string(WEXITSTATUS(status)) +
           " (a sanitizer report above?)";
  if (WIFSIGNALED(status))
    return std::string("died of signal ") + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "died";
}

}  // namespace sprintova::fuzz
