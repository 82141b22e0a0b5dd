#pragma once
// Rows spread over worker threads and handed back in input order, so that
// the output is the same for any number of workers.

#include <cstddef>
#include <functional>

#include "engine/run_records.hpp"
#include "slips/answer_row.hpp"

namespace sprintova::slips {

using RowWork = std::function<AnsweredRow(std::size_t index, engine::SimulatedRun& run)>;
using RowDelivery = std::function<void(std::size_t index, AnsweredRow& answer)>;

// Answers rows 0 .. count-1 on `jobs` threads (at least one), each with a
// stepped run of its own, and calls `deliver` on the calling thread for
// every row in order, as soon as that row and all before it are answered.
// An exception from `work` reaches the caller once the workers have stopped.
void AnswerInOrder(std::size_t count, unsigned jobs, const RowWork& work,
                   const RowDelivery& deliver);

}  // namespace sprintova::slips
