#pragma once
// One run of sprintova-slips once its options are read: the log in, every
// row answered, the answer out, the summary on standard error.

#include "plot/painter.hpp"
#include "slips/options.hpp"

namespace sprintova::slips {

// Returns the exit status (options.hpp).
// Pictures are drawn by `painter`.
int RunSlips(const Options& options, const plot::Painter& painter);

}  // namespace sprintova::slips
