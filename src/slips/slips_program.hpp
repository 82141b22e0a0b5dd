#pragma once
// One run of sprintova-slips once its options are read: the log in, every
// row answered, the answer out, the summary on standard error.

#include "slips/options.hpp"

namespace sprintova::slips {

// Returns the exit status (exit_status.hpp).
int RunSlips(const Options& options);

}  // namespace sprintova::slips
