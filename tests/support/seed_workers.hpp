#pragma once
// The seeds of a fuzz campaign, run in forked workers for both fuzz drivers:
// a crash, a sanitizer report or a hang (each seed runs under an alarm)
// ends only the worker; the supervisor tells the seed it was on, counts it
// as failed, and starts a new worker from the next seed. In a build with
// LeakSanitizer each worker checks for leaks once, at its end, and a leak
// counts as one failure. The checking models stay each driver's own.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <type_traits>

namespace sprintova::test_support {

// The exit status of a worker whose seed ran past its alarm.
inline constexpr int kHungStatus = 86;

// From here on, the alarm ends the process with kHungStatus.
void ExitHungOnAlarm();

// How a process that checked a seed ended (a status from waitpid), in words.
std::string DeathOf(int status, unsigned secondsPerSeed);

struct SeedCampaign {
  const char* name = "fuzz";  // what each of its lines begins with
  std::uint64_t first = 1, end = 1;
  unsigned secondsPerSeed = 10;
  bool verbose = false;  // each seed on standard error before it runs
};

struct SeedCounts {
  std::uint64_t passed = 0, failed = 0;
};

// `check` runs in a worker: it checks one seed, says itself what failed,
// and tells whether the seed passed. `died` runs in the supervisor once a
// worker died on a seed, with how it died. Without a system failure (mmap,
// fork, waitpid: said on standard error, nullopt) every seed is counted.
std::optional<SeedCounts> RunSeedsInWorkers(
    const SeedCampaign& campaign, const std::function<bool(std::uint64_t seed)>& check,
    const std::function<void(std::uint64_t seed, const std::string& how)>& died);

// Memory that a worker writes and the supervisor reads after it, for what
// the checks count: a new T, or null when there is none to be had.
void* SharedMemory(std::size_t bytes);
template <typename T>
T* SharedWithWorkers() {
  static_assert(std::is_trivially_copyable_v<T>, "a worker's copy is the one that counts");
  void* memory = SharedMemory(sizeof(T));
  return memory == nullptr ? nullptr : new (memory) T;
}

}  // namespace sprintova::test_support
