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

TEST(RunInOrder, DeliversEveryItemOnceInOrderForAnyNumberOfJobs) {
  for (std::size_t count : std::array<std::size_t, 6>{0, 1, 7, 8, 9, 1000}) {
    for (unsigned jobs : {1u, 2u, 7u, 64u}) {
      SCOPED_TRACE(testing::Message() << count << " items, " << jobs << " jobs");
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
          });
      ASSERT_EQ(delivered.size(), count);
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(delivered[i], std::to_string(i));
      // Each thread keeps one state for all its items.
      EXPECT_LE(workers.size(), jobs);
    }
  }
}

TEST(RunInOrder, WorkersRunOnlyABoundedNumberOfItemsAheadOfTheDelivery) {
  // A slow delivery, as when the answer goes to a slow disk: without a
  // bound the workers would make every item and keep them all waiting.
  const unsigned jobs = 4;
  const std::size_t count = 4000;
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
      });
  EXPECT_EQ(delivered.load(), count);
  EXPECT_LT(mostAhead.load(), ItemsAhead(WorkersFor(count, jobs)));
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
