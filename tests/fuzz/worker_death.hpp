#pragma once
// How a process that runs sequences is stopped when one hangs, and how the
// end of such a process is told in words. Each sequence runs under
// alarm(kSecondsPerSequence); once ExitHungOnAlarm has run, the alarm ends
// the process with kHungStatus.

#include <string>

namespace sprintova::fuzz {

// The exit status of a process whose sequence stopped asking for keys.
inline constexpr int kHungStatus = 86;
inline constexpr unsigned kSecondsPerSequence = 10;

void ExitHungOnAlarm();

// How a process that ran a sequence ended (a status from waitpid), in words.
std::string DeathOf(int status);

}  // namespace sprintova::fuzz
