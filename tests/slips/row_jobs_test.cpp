/*
 * Drives AnswerInOrder with two callbacks, one that answers a row using a worker's SimulatedRun
 * and one that takes the answers in row order. Answers are made on several threads at once, so
 * what they share is locked or atomic. Deliveries append and count without a lock, so they must
 * come one at a time. A throw from either callback has to end the work early and reach the caller.
 */
#include "slips/row_jobs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sprintova::slips {
namespace {

TEST(AnswerInOrder, DeliversEveryRowOnceInOrderForAnyNumberOfJobs) {
  // With 0 rows nothing may be delivered, and with fewer rows than jobs some workers get none.
  for (std::size_t count : std::array<std::size_t, 6>{0, 1, 7, 8, 9, 1000}) {
    for (unsigned jobs : {1u, 2u, 7u, 64u}) {
      SCOPED_TRACE(testing::Message() << count << " rows, " << jobs << " jobs");
      std::mutex mutex;
      std::set<const engine::SimulatedRun*> runs;
      std::vector<std::string> delivered;
      AnswerInOrder(
          count, jobs,
          [&](std::size_t index, engine::SimulatedRun& run) {
            {
              // Several workers insert at once and std::set is not made for that.
              std::lock_guard lock(mutex);
              runs.insert(&run);
            }
            // Later rows finish sooner, so that order has to be restored.
            std::this_thread::sleep_for(std::chrono::microseconds((count - index) % 13));
            return AnsweredRow{std::to_string(index), RowStatus::Estimated, {}, {}};
          },
          [&](std::size_t index, AnsweredRow& answer) {
            EXPECT_EQ(answer.text, std::to_string(index));
            delivered.push_back(answer.text);
          });
      // Fatal, because the loop below indexes by count.
      ASSERT_EQ(delivered.size(), count);
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(delivered[i], std::to_string(i));
      // Each worker keeps one stepped run for all its rows.
      EXPECT_LE(runs.size(), jobs);
    }
  }
}

TEST(AnswerInOrder, AFailingRowStopsTheWorkAndReachesTheCaller) {
  std::atomic<std::size_t> answered{0};
  std::size_t delivered = 0;
  EXPECT_THROW(AnswerInOrder(
                   100000, 4,
                   [&](std::size_t index, engine::SimulatedRun&) {
                     ++answered;
                     std::this_thread::sleep_for(std::chrono::microseconds(10));
                     if (index == 50) throw std::runtime_error("row 50");
                     return AnsweredRow{};
                   },
                   [&](std::size_t, AnsweredRow&) { ++delivered; }),
               std::runtime_error);
  // Rows 0 to 49 are the most that can come before the failing row 50 in order.
  EXPECT_LE(delivered, 50u);
  EXPECT_LT(answered.load(), 100000u);
}

TEST(AnswerInOrder, AFailingDeliveryStopsTheWorkersToo) {
  std::atomic<std::size_t> answered{0};
  EXPECT_THROW(AnswerInOrder(
                   100000, 4,
                   [&](std::size_t, engine::SimulatedRun&) {
                     ++answered;
                     std::this_thread::sleep_for(std::chrono::microseconds(10));
                     return AnsweredRow{};
                   },
                   [&](std::size_t index, AnsweredRow&) {
                     // Thrown while workers are still answering later rows, which must stop well
                     // before the last.
                     if (index == 10) throw std::runtime_error("output failed");
                   }),
               std::runtime_error);
  EXPECT_LT(answered.load(), 100000u);
}

}  // namespace
}  // namespace sprintova::slips
