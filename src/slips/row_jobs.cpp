#include "slips/row_jobs.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sprintova::slips {

namespace {

// Rows are taken a few at a time: one row is a millisecond or two of work,
// so a batch keeps the shared counter out of the way without leaving one
// worker with a long tail at the end.
constexpr std::size_t kBatchRows = 8;

class Batches {
 public:
  Batches(std::size_t count, const RowWork& work)
      : count_(count), work_(work), answers_(count), done_((count + kBatchRows - 1) / kBatchRows) {}

  std::size_t batchCount() const { return done_.size(); }

  // A worker's loop: take the next batch, answer its rows, say it is done.
  void Work() {
    // Four arrays of 2001 singles: on the heap, not on a thread's stack.
    auto run = std::make_unique<engine::SimulatedRun>();
    for (;;) {
      const std::size_t batch = next_.fetch_add(1);
      if (batch >= batchCount() || stopped_.load()) return;
      try {
        for (std::size_t row = First(batch); row < End(batch); ++row)
          answers_[row] = work_(row, *run);
      } catch (...) {
        Stop(std::current_exception());
        return;
      }
      {
        std::lock_guard lock(mutex_);
        done_[batch] = true;
      }
      ready_.notify_one();
    }
  }

  // Hands out every answer in order; false when a worker failed.
  bool Deliver(const RowDelivery& deliver) {
    for (std::size_t batch = 0; batch < batchCount(); ++batch) {
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return done_[batch] || failure_; });
        if (failure_) return false;
      }
      for (std::size_t row = First(batch); row < End(batch); ++row) {
        deliver(row, answers_[row]);
        answers_[row] = AnsweredRow{};  // the text is written: let it go
      }
    }
    return true;
  }

  // Lets the workers finish early, keeping the first failure.
  void Stop(std::exception_ptr failure) {
    {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = failure;
    }
    stopped_.store(true);
    ready_.notify_one();
  }

  std::exception_ptr failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  std::size_t First(std::size_t batch) const { return batch * kBatchRows; }
  std::size_t End(std::size_t batch) const { return std::min(count_, First(batch) + kBatchRows); }

  const std::size_t count_;
  const RowWork& work_;
  std::vector<AnsweredRow> answers_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<bool> done_;      // by batch, under mutex_
  std::exception_ptr failure_;  // under mutex_
};

}  // namespace

void AnswerInOrder(std::size_t count, unsigned jobs, const RowWork& work,
                   const RowDelivery& deliver) {
  Batches batches(count, work);
  const std::size_t threads =
      std::clamp<std::size_t>(jobs, 1, std::max<std::size_t>(1, batches.batchCount()));
  std::vector<std::jthread> workers;
  workers.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) workers.emplace_back([&] { batches.Work(); });
  try {
    batches.Deliver(deliver);
  } catch (...) {
    // A failed delivery (the output could not be written) ends the work too.
    batches.Stop(std::current_exception());
  }
  for (std::jthread& worker : workers) worker.join();
  if (std::exception_ptr failure = batches.failure()) std::rethrow_exception(failure);
}

}  // namespace sprintova::slips
