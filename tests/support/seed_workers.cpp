#include "support/seed_workers.hpp"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

// In a build with LeakSanitizer: a leak check that reports and goes on. The
// worker ends with _exit, so the check at exit would never run there.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace sprintova::test_support {

namespace {

extern "C" void OnAlarm(int) { _exit(kHungStatus); }

// Where the workers stand, for the supervisor to read once one has ended.
struct Progress {
  std::uint64_t running = 0;  // the seed being checked
  std::uint64_t next = 0;     // the first seed not yet done
  SeedCounts counts;
};

unsigned long long Unsigned(std::uint64_t n) { return static_cast<unsigned long long>(n); }

[[noreturn]] void RunWorker(const SeedCampaign& campaign,
                            const std::function<bool(std::uint64_t)>& check, Progress& progress) {
  ExitHungOnAlarm();
  const std::uint64_t first = progress.next;
  for (std::uint64_t seed = first; seed < campaign.end; ++seed) {
    progress.running = seed;
    if (campaign.verbose) std::fprintf(stderr, "seed %llu\n", Unsigned(seed));
    alarm(campaign.secondsPerSeed);
    const bool passed = check(seed);
    alarm(0);
    ++(passed ? progress.counts.passed : progress.counts.failed);
    progress.next = seed + 1;
  }
  // Checking after every seed would cost more than the seeds; once per
  // worker names the range, and a run of one seed then finds it.
  if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check()) {
    ++progress.counts.failed;
    std::printf("%s: memory leaked in seeds %llu..%llu (see the report above)\n", campaign.name,
                Unsigned(first), Unsigned(campaign.end - 1));
  }
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace

void ExitHungOnAlarm() { std::signal(SIGALRM, OnAlarm); }

std::string DeathOf(int status, unsigned secondsPerSeed) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == kHungStatus)
    return "hung: no end within " + std::to_string(secondsPerSeed) + " s";
  if (WIFEXITED(status))
    return "died with exit status " + std::to_string(WEXITSTATUS(status)) +
           " (a sanitizer report above?)";
  if (WIFSIGNALED(status))
    return std::string("died of signal ") + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "died";
}

void* SharedMemory(std::size_t bytes) {
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

std::optional<SeedCounts> RunSeedsInWorkers(
    const SeedCampaign& campaign, const std::function<bool(std::uint64_t)>& check,
    const std::function<void(std::uint64_t, const std::string&)>& died) {
  Progress* const progress = SharedWithWorkers<Progress>();
  if (progress == nullptr) {
    std::fprintf(stderr, "%s: mmap: %s\n", campaign.name, std::strerror(errno));
    return std::nullopt;
  }
  progress->next = campaign.first;
  while (progress->next < campaign.end) {
    std::fflush(nullptr);
    const pid_t worker = fork();
    if (worker < 0) {
      std::fprintf(stderr, "%s: fork: %s\n", campaign.name, std::strerror(errno));
      return std::nullopt;
    }
    if (worker == 0) RunWorker(campaign, check, *progress);
    int status = 0;
    if (waitpid(worker, &status, 0) < 0) {
      std::fprintf(stderr, "%s: waitpid: %s\n", campaign.name, std::strerror(errno));
      return std::nullopt;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && progress->next >= campaign.end) break;
    const std::uint64_t seed = progress->running;
    ++progress->counts.failed;
    progress->next = seed + 1;
    died(seed, DeathOf(status, campaign.secondsPerSeed));
  }
  return progress->counts;
}

}  // namespace sprintova::test_support
