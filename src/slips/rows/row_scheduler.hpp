#pragma once
// Work spread over threads and handed back in order, so that what comes out
// is the same for any number of workers. What the work makes is the
// caller's: the scheduler knows only that the items are numbered from 0, and
// keeps at most a bounded number of finished ones waiting for the delivery.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace sprintova::slips {

// How the work on `count` items is spread: the items a worker takes at a
// time, how far the workers may run ahead of the delivery, and the threads
// RunInOrder starts for `jobs` asked for (at least one, and no more than
// there are batches to take). Batches of 8 items, 4 a worker ahead, so that
// a slow item holds up no worker for long, yet what waits to be handed on
// stays a few items a worker, however many there are. Where an item holds
// `itemBytes` until it is handed on, and 32 of them would hold more than
// kBytesAheadPerWorker, fewer run ahead, in smaller batches on fewer
// threads, down to one item at a time on one thread: so that what waits
// holds a few MB a worker, however large the items.
struct Pace {
  std::size_t batch = 0, ahead = 0, workers = 0;
};
inline constexpr std::size_t kBytesAheadPerWorker = std::size_t{4} << 20;
Pace PaceFor(std::size_t count, unsigned jobs, std::size_t itemBytes = 0);

namespace scheduling {

// The scheduling itself, apart from the types of the work. `work` makes item
// `item` into place `slot` on worker `worker` (0 .. pace.workers-1);
// `deliver` hands on the item in `slot`. No item is made before the one
// `pace.ahead` items earlier has been handed on, so `slot`, which is
// `item % pace.ahead`, is free.
void Schedule(
    std::size_t count, const Pace& pace,
    const std::function<void(std::size_t item, std::size_t slot, std::size_t worker)>& work,
    const std::function<void(std::size_t item, std::size_t slot)>& deliver);

}  // namespace scheduling

// Makes items 0 .. count-1 with `work(item, state)` on up to `jobs` threads,
// each thread with a State of its own (made on the heap, once, and kept for
// all its items), and calls `deliver(item, result)` on the calling thread for
// every item in order, as soon as that item and all before it are made.
// An exception from `work` or `deliver` stops the workers and reaches the
// caller once they have stopped. `itemBytes`: what one made item holds
// (PaceFor). Where fewer threads can be started than
// asked for, as under a limit on threads or memory, the work goes on with
// those that were, or on the calling thread alone. The threads started take
// no signal from outside the process: the calling thread takes them all.
template <class State, class Work, class Deliver>
void RunInOrder(std::size_t count, unsigned jobs, Work&& work, Deliver&& deliver,
                std::size_t itemBytes = 0) {
  using Result = std::invoke_result_t<Work&, std::size_t, State&>;
  const Pace pace = PaceFor(count, jobs, itemBytes);
  std::vector<std::unique_ptr<State>> states(pace.workers);
  std::vector<std::optional<Result>> slots(std::min(pace.ahead, count));
  scheduling::Schedule(
      count, pace,
      [&](std::size_t item, std::size_t slot, std::size_t worker) {
        std::unique_ptr<State>& state = states[worker];
        if (!state) state = std::make_unique<State>();
        slots[slot].emplace(work(item, *state));
      },
      [&](std::size_t item, std::size_t slot) {
        deliver(item, *slots[slot]);
        slots[slot].reset();  // handed on: let it go
      });
}

}  // namespace sprintova::slips
