#include "slips/rows/row_scheduler.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sprintova::slips {
namespace {

// What a worker keeps from item to item.
struct Worker {
  int items = 0;
};

// Items that hold nothing much, a few hundred kB each (batches of fewer
// than 8, fewer threads), and more than the room ahead of all workers (one
// at a time).
constexpr std::size_t kItemSizes[] = {0, std::size_t{300} << 10, std::size_t{1} << 30};

TEST(RunInOrder, DeliversEveryItemOnceInOrderForAnyNumberOfJobsAndSizeOfItem) {
  for (std::size_t count : std::array<std::size_t, 6>{0, 1, 7, 8, 9, 1000}) {
    for (unsigned jobs : {1u, 2u, 7u, 64u}) {
      for (std::size_t itemBytes : kItemSizes) {
        SCOPED_TRACE(testing::Message()
                     << count << " items of " << itemBytes << " bytes, " << jobs << " jobs");
        std::mutex mutex;
        std::set<const Worker*> workers;
        std::vector<std::string> delivered;
        RunInOrder<Worker>(
            count, jobs,
            [&](std::size_t index, Worker& worker) {
              {
                std::lock_guard lock(mutex);
                workers.insert(&worker);
              }
              ++worker.items;
              // Later items finish sooner, so that order has to be restored.
              std::this_thread::sleep_for(std::chrono::microseconds((count - index) % 13));
              return std::to_string(index);
            },
            [&](std::size_t index, std::string& made) {
              EXPECT_EQ(made, std::to_string(index));
              delivered.push_back(made);
            },
            itemBytes);
        ASSERT_EQ(delivered.size(), count);
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(delivered[i], std::to_string(i));
        // Each thread keeps one state for all its items.
        EXPECT_LE(workers.size(), jobs);
      }
    }
  }
}

TEST(RunInOrder, WorkersRunOnlyABoundedNumberOfItemsAheadOfTheDelivery) {
  // A slow delivery, as when the answer goes to a slow disk: without a
  // bound the workers would make every item and keep them all waiting.
  const unsigned jobs = 4;
  const std::size_t count = 4000;
  for (std::size_t itemBytes : kItemSizes) {
    SCOPED_TRACE(testing::Message() << "items of " << itemBytes << " bytes");
    std::atomic<std::size_t> delivered{0}, mostAhead{0};
    RunInOrder<Worker>(
        count, jobs,
        [&](std::size_t index, Worker&) {
          const std::size_t ahead = index - std::min(index, delivered.load());
          for (std::size_t most = mostAhead.load(); ahead > most;)
            mostAhead.compare_exchange_weak(most, ahead);
          return index;
        },
        [&](std::size_t index, std::size_t&) {
          if (index % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          delivered.store(index + 1);
        },
        itemBytes);
    EXPECT_EQ(delivered.load(), count);
    EXPECT_LT(mostAhead.load(), PaceFor(count, jobs, itemBytes).ahead);
  }
}

TEST(PaceFor, ItemsAheadHoldAFewMegabytesAWorkerHoweverLargeTheItems) {
  struct Case {
    std::size_t count;
    unsigned jobs;
    std::size_t itemBytes;
    Pace pace;  // batch, ahead, workers
  };
  const Case cases[] = {
      {1000, 4, 0, {8, 128, 4}},                      // small items: 8 a batch, 32 a worker
      {1000, 4, 200, {8, 128, 4}},                    // a log's usual rows
      {1000, 4, std::size_t{300} << 10, {3, 54, 4}},  // fewer ahead, in smaller batches
      {1000, 4, std::size_t{3} << 20, {1, 5, 4}},     // one at a time
      {1000, 4, std::size_t{7} << 20, {1, 2, 2}},     // fewer threads than asked for
      {1000, 4, std::size_t{64} << 20, {1, 1, 1}},    // one item on one thread
      {5, 15, std::size_t{29} << 20, {1, 1, 1}},      // a few rows of a very wide log
      {0, 15, 0, {8, 32, 1}},                         // no items
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.count << " items of " << c.itemBytes << " bytes, " << c.jobs << " jobs");
    const Pace pace = PaceFor(c.count, c.jobs, c.itemBytes);
    EXPECT_EQ(pace.batch, c.pace.batch);
    EXPECT_EQ(pace.ahead, c.pace.ahead);
    EXPECT_EQ(pace.workers, c.pace.workers);
    if (pace.ahead > 1) {
      EXPECT_LE(pace.ahead * c.itemBytes, c.jobs * kBytesAheadPerWorker);
    }
  }
}

TEST(RunInOrder, AFailingItemStopsTheWorkAndReachesTheCaller) {
  std::atomic<std::size_t> made{0};
  std::size_t delivered = 0;
  EXPECT_THROW(RunInOrder<Worker>(
                   100000, 4,
                   [&](std::size_t index, Worker&) {
                     ++made;
                     std::this_thread::sleep_for(std::chrono::microseconds(10));
                     if (index == 50) throw std::runtime_error("item 50");
                     return index;
                   },
                   [&](std::size_t, std::size_t&) { ++delivered; }),
               std::runtime_error);
  EXPECT_LE(delivered, 50u);
  EXPECT_LT(made.load(), 100000u);
}

TEST(RunInOrder, AFailingDeliveryStopsTheWorkersToo) {
  std::atomic<std::size_t> made{0};
  EXPECT_THROW(RunInOrder<Worker>(
                   100000, 4,
                   [&](std::size_t index, Worker&) {
                     ++made;
                     std::this_thread::sleep_for(std::chrono::microseconds(10));
                     return index;
                   },
                   [&](std::size_t index, std::size_t&) {
                     if (index == 10) throw std::runtime_error("output failed");
                   }),
               std::runtime_error);
  EXPECT_LT(made.load(), 100000u);
}

}  // namespace
}  // namespace sprintova::slips
