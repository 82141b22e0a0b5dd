/*
 * Shrinks a script by trial: FailureCategory turns the exit status or signal of a forked run into
 * a number, and Minimise keeps a cut only if its number equals that of the full script.
 */
#include "minimiser.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string_view>
#include <utility>

#include "dialogue_model.hpp"
#include "sequence_run.hpp"
#include "support/seed_workers.hpp"

namespace sprintova::fuzz {

namespace {

// Runs one script in a child process: 0 when it passes, else a category of
// failure. The category keeps a shrink on the failure it started from.
int FailureCategory(const Script& script, bool checkWalk) {
  // Output still buffered would be copied into the child and could be written twice.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stderr)) _exit(1);
    test_support::ExitHungOnAlarm();
    alarm(kSecondsPerSequence);
    // Replayed for each candidate, since removing steps changes how many keys are read.
    Outcome outcome = RunScript(script, Replay(script).keysRead(), checkWalk);
    if (outcome.passed) _exit(0);
    std::string_view what = outcome.what;
    // These prefixes depend on the wording of the failure messages; an unmatched one falls into
    // 13.
    if (what.starts_with("no end after")) _exit(10);
    if (what.starts_with("the program read")) _exit(11);
    if (what.starts_with("exception")) _exit(12);
    _exit(13);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Signal 11 gives 211, apart from the exit codes above.
  return 200 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

Script Minimise(Script script, bool checkWalk) {
  int category = FailureCategory(script, checkWalk);
  if (category == 0) return script;
  // Ten steps are tried in chunks of 5, 2 and 1.
  for (std::size_t chunk = std::max<std::size_t>(1, script.size() / 2);; chunk /= 2) {
    // After a kept cut `start` stays, as the following steps have moved into its place.
    for (std::size_t start = 0; start < script.size();) {
      Script shorter = script;
      shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(start),
                    shorter.begin() + static_cast<std::ptrdiff_t>(std::min(script.size(), start + chunk)));
      if (FailureCategory(shorter, checkWalk) == category)
        script = std::move(shorter);
      else
        start += chunk;
    }
    if (chunk == 1) break;
  }
  return script;
}

}  // namespace sprintova::fuzz
