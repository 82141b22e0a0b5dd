// Random and mangled logs through the slips' reader and rows, one log per
// seed, in a forked worker so that a crash or a hang is reported with its
// seed and the run goes on with the next:
//   slips_fuzz [--first-seed N] [--count N] [--verbose]
// Ends with "slips_fuzz: N passed, M failed" and a non-zero status on any
// failure. One seed is one log: --first-seed SEED --count 1 repeats it.

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "log_checks.hpp"
#include "process/messages.hpp"
#include "random_log.hpp"

// In a build with LeakSanitizer: a leak check that reports and goes on. The
// worker ends with _exit, so the check at exit would never run there.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace sprintova::slips_fuzz {

namespace {

// Far beyond the slowest log, a megabyte cell in the sanitizer build.
constexpr unsigned kSecondsPerLog = 60;

struct Options {
  std::uint64_t firstSeed = 1, count = 1000;
  bool verbose = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--verbose") {
      options.verbose = true;
    } else if ((arg == "--first-seed" || arg == "--count") && i + 1 < argc) {
      char* end = nullptr;
      const unsigned long long value = std::strtoull(argv[++i], &end, 10);
      if (*end != '\0') return false;
      (arg == "--count" ? options.count : options.firstSeed) = value;
    } else {
      return false;
    }
  }
  return true;
}

struct Totals {
  std::uint64_t passed = 0, failed = 0;
  std::uint64_t malformed = 0, unclear = 0, answered = 0, rows = 0, estimated = 0;
};

// Shared between the parent and its worker: where the worker stands, and
// what it has counted so far.
struct Progress {
  std::uint64_t next = 0;     // the first seed not yet finished
  std::uint64_t running = 0;  // the seed being checked
  Totals totals;
};

void Count(Totals& totals, const LogOutcome& outcome) {
  totals.malformed += outcome.reached == LogOutcome::Reached::Malformed;
  totals.unclear += outcome.reached == LogOutcome::Reached::UnclearHeader;
  totals.answered += outcome.reached == LogOutcome::Reached::Answered;
  totals.rows += outcome.rows;
  totals.estimated += outcome.estimated;
}

unsigned long long Unsigned(std::uint64_t n) { return static_cast<unsigned long long>(n); }

// The worker: checks the seeds from progress.next up to `end`.
[[noreturn]] void RunSeedsInWorker(const Options& options, std::uint64_t end, Progress& progress) {
  const std::uint64_t first = progress.next;
  for (std::uint64_t seed = first; seed < end; ++seed) {
    progress.running = seed;
    if (options.verbose) std::fprintf(stderr, "seed %llu\n", Unsigned(seed));
    alarm(kSecondsPerLog);
    const RandomLog log = MakeRandomLog(seed);
    const LogOutcome outcome = CheckLog(log.text, seed);
    alarm(0);
    Count(progress.totals, outcome);
    for (const std::string& failure : outcome.failures)
      std::printf("slips_fuzz: seed %llu (%s log of %zu bytes): %s\n", Unsigned(seed),
                  KindName(log.kind), log.text.size(), failure.c_str());
    ++(outcome.failures.empty() ? progress.totals.passed : progress.totals.failed);
    progress.next = seed + 1;
  }
  // Checking after every log would cost more than the logs; once per
  // worker names the range, and --count 1 runs then find the seed.
  if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check()) {
    ++progress.totals.failed;
    std::printf("slips_fuzz: memory leaked in seeds %llu..%llu (see the report above)\n",
                Unsigned(first), Unsigned(end - 1));
  }
  std::fflush(nullptr);
  _exit(0);
}

// Runs every seed, a new worker after each one that dies; false when the
// workers could not be run at all.
bool RunSeeds(const Options& options, Progress& progress) {
  const std::uint64_t end = options.firstSeed + options.count;
  progress.next = options.firstSeed;
  while (progress.next < end) {
    std::fflush(nullptr);
    const pid_t worker = fork();
    if (worker < 0) {
      std::perror("slips_fuzz: fork");
      return false;
    }
    if (worker == 0) RunSeedsInWorker(options, end, progress);
    int status = 0;
    if (waitpid(worker, &status, 0) < 0) {
      std::perror("slips_fuzz: waitpid");
      return false;
    }
    if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) {
      const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      std::printf("slips_fuzz: seed %llu: %s (%s)\n", Unsigned(progress.running),
                  signal == SIGALRM ? "hung" : "crashed",
                  signal != 0 ? strsignal(signal) : "exit status not 0");
      ++progress.totals.failed;
      progress.next = progress.running + 1;
    }
  }
  return true;
}

}  // namespace

}  // namespace sprintova::slips_fuzz

int main(int argc, char** argv) {
  using namespace sprintova::slips_fuzz;
  sprintova::process::NameProgram("sprintova-slips");  // as the messages checked are written
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: slips_fuzz [--first-seed N] [--count N] [--verbose]\n");
    return 2;
  }
  void* shared =
      mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::perror("slips_fuzz: mmap");
    return 2;
  }
  auto* progress = new (shared) Progress;
  if (!RunSeeds(options, *progress)) return 2;
  const Totals& totals = progress->totals;
  std::printf(
      "slips_fuzz: logs malformed %llu, header refused %llu, answered %llu "
      "(%llu rows, %llu estimated)\n",
      Unsigned(totals.malformed), Unsigned(totals.unclear), Unsigned(totals.answered),
      Unsigned(totals.rows), Unsigned(totals.estimated));
  std::printf("slips_fuzz: %llu passed, %llu failed\n", Unsigned(totals.passed),
              Unsigned(totals.failed));
  return totals.failed == 0 ? 0 : 1;
}
