#include "seed_runner.hpp"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <new>

#include "key_walk.hpp"
#include "seed_report.hpp"
#include "sequence_run.hpp"
#include "worker_death.hpp"

// In a build with LeakSanitizer: a leak check that reports and goes on. The
// worker ends with _exit, so the check at exit would never run there.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace sprintova::fuzz {

namespace {

// The worker: runs the seeds from progress.next up to `end`.
void RunSeedsInWorker(const Options& options, std::uint64_t end, Progress& progress) {
  ExitHungOnAlarm();
  const std::uint64_t first = progress.next;
  for (std::uint64_t seed = first; seed < end; ++seed) {
    progress.running = seed;
    if (options.verbose) std::fprintf(stderr, "seed %llu\n", Unsigned(seed));
    Built built = BuildScript(seed, options.maxKeys);
    alarm(kSecondsPerSequence);
    Outcome outcome = RunScript(built.script, built.walk.keysRead(), options.checkWalk);
    alarm(0);
    progress.totals.Add(built, outcome);
    if (outcome.passed) {
      ++progress.passed;
    } else {
      ++progress.failed;
      PrintFailure(seed, "failed: " + outcome.what);
      PrintKeys(options, seed, built.script);
    }
    progress.next = seed + 1;
  }
  // Checking after every sequence would double the time; once per worker
  // names the range, and --count 1 runs then find the seed.
  if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check()) {
    ++progress.failed;
    std::printf("fuzz: memory leaked in seeds %llu..%llu (see the report above)\n",
                Unsigned(first), Unsigned(end - 1));
  }
  std::fflush(nullptr);
}

}  // namespace

std::optional<Progress> RunSeedsInWorkers(const Options& options, std::uint64_t end) {
  void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::perror("fuzz: mmap");
    return std::nullopt;
  }
  auto* progress = new (shared) Progress;
  progress->next = options.firstSeed;

  while (progress->next < end) {
    std::fflush(nullptr);
    pid_t worker = fork();
    if (worker < 0) {
      std::perror("fuzz: fork");
      return std::nullopt;
    }
    if (worker == 0) {
      RunSeedsInWorker(options, end, *progress);
      _exit(0);
    }
    int status = 0;
    if (waitpid(worker, &status, 0) < 0) {
      std::perror("fuzz: waitpid");
      return std::nullopt;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && progress->next >= end) break;
    std::uint64_t seed = progress->running;
    ++progress->failed;
    progress->next = seed + 1;
    PrintFailure(seed, DeathOf(status));
    PrintKeys(options, seed, BuildScript(seed, options.maxKeys).script);
  }
  return *progress;
}

}  // namespace sprintova::fuzz
