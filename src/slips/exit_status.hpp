#pragma once
// The program's exit statuses, fixed and documented in --help and the
// README: a refused or missing row is an answer, a bad cell is the racer's
// to fix, anything else stops the run.

namespace sprintova::slips {

inline constexpr int kExitAnswered = 0;  // every row answered, no bad cell
inline constexpr int kExitBadInput = 1;  // some row had a cell that is no number
inline constexpr int kExitError = 2;     // no answer: options, files or malformed CSV

}  // namespace sprintova::slips
