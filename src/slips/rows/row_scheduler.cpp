#include "slips/rows/row_scheduler.hpp"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <new>

#include "process/signals_held.hpp"

namespace sprintova::slips {

namespace {

// Items are taken a few at a time: one row is a millisecond or two of work,
// so a batch keeps the shared state out of the way without leaving one
// worker with a long tail at the end.
constexpr std::size_t kBatchItems = 8;
constexpr std::size_t kBatchesAheadPerWorker = 4;
constexpr std::size_t kMostItemsAheadPerWorker = kBatchItems * kBatchesAheadPerWorker;
// How long a worker's share at a time should keep it busy, and the most
// batches it takes at once.
constexpr std::chrono::microseconds kBusyFor{500};
constexpr std::size_t kMostBatchesAtOnce = 64;

using WorkOn = std::function<void(std::size_t, std::size_t, std::size_t)>;
using HandOn = std::function<void(std::size_t, std::size_t)>;

std::size_t BatchCount(std::size_t count, std::size_t batch) { return (count + batch - 1) / batch; }

class Batches {
 public:
  Batches(std::size_t count, const Pace& pace, const WorkOn& work)
      : count_(count),
        batch_(pace.batch),
        ahead_(pace.ahead),
        work_(work),
        done_(BatchCount(count, pace.batch)) {}

  // A worker's loop: take the next batches once the delivery has made room
  // for them, make their items, say they are done. A worker takes as many
  // batches at once as keep it busy for a while: rows that need no
  // calculation (a log of `missing` rows) take a microsecond each, and
  // taking them 8 at a time would spend the run on the lock, the more so
  // the more workers share it.
  void Work(std::size_t worker) {
    std::size_t take = 1;  // batches at a time
    for (;;) {
      std::size_t first = 0, end = 0;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return failure_ || next_ == done_.size() || RoomToTake(); });
        if (failure_) return;
        if (next_ == done_.size()) {
          lock.unlock();
          room_.notify_one();  // the next waiting worker ends too
          return;
        }
        first = next_;
        end = first + 1;
        while (end - first < take && end < done_.size() && RoomToTake(end)) ++end;
        next_ = end;
        // A worker waiting for room is woken one at a time, by the delivery
        // and then by each worker that found room, never all at once for
        // one batch.
        if (next_ == done_.size() || RoomToTake()) room_.notify_one();
      }
      const auto start = std::chrono::steady_clock::now();
      try {
        for (std::size_t item = First(first); item < End(end - 1); ++item)
          work_(item, item % ahead_, worker);
      } catch (...) {
        Stop(std::current_exception());
        return;
      }
      const auto took = std::chrono::steady_clock::now() - start;
      if (took < kBusyFor / 2)
        take = std::min(take * 2, kMostBatchesAtOnce);
      else if (took > kBusyFor * 2)
        take = std::max<std::size_t>(take / 2, 1);
      bool awaited = false;
      {
        std::lock_guard lock(mutex_);
        for (std::size_t batch = first; batch < end; ++batch) done_[batch] = true;
        awaited = first <= awaited_ && awaited_ < end;
      }
      if (awaited) ready_.notify_one();
    }
  }

  // Makes and hands on every item on the calling thread alone, as worker 0,
  // for when no other thread could be started.
  void WorkAndDeliver(const HandOn& deliver) {
    for (std::size_t batch = 0; batch < done_.size(); ++batch) {
      for (std::size_t item = First(batch); item < End(batch); ++item)
        work_(item, item % ahead_, 0);
      for (std::size_t item = First(batch); item < End(batch); ++item) deliver(item, item % ahead_);
    }
  }

  // Hands on every item in order, until a worker fails: each time, every
  // batch done from the next one on, so that the workers are told of room
  // once for all of them.
  void Deliver(const HandOn& deliver) {
    for (std::size_t batch = 0; batch < done_.size();) {
      std::size_t end = batch;
      {
        std::unique_lock lock(mutex_);
        awaited_ = batch;
        ready_.wait(lock, [&] { return done_[batch] || failure_; });
        awaited_ = kNone;
        if (failure_) return;
        while (end < done_.size() && done_[end]) ++end;
      }
      for (std::size_t item = First(batch); item < End(end - 1); ++item)
        deliver(item, item % ahead_);
      {
        std::lock_guard lock(mutex_);
        delivered_ = End(end - 1);
      }
      room_.notify_one();  // which wakes the next while there is room
      batch = end;
    }
  }

  // Lets the workers finish early, keeping the first failure.
  void Stop(std::exception_ptr failure) {
    {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = failure;
    }
    room_.notify_all();
    ready_.notify_one();
  }

  // Whether a worker may take batch `batch` (the next one, unless said):
  // where it fits in the room ahead of the delivery.
  bool RoomToTake() const { return RoomToTake(next_); }
  bool RoomToTake(std::size_t batch) const { return End(batch) <= delivered_ + ahead_; }

  std::exception_ptr failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  std::size_t First(std::size_t batch) const { return batch * batch_; }
  std::size_t End(std::size_t batch) const { return std::min(count_, First(batch) + batch_); }

  const std::size_t count_, batch_, ahead_;
  const WorkOn& work_;
  std::mutex mutex_;
  std::condition_variable ready_;  // a batch is done, or a worker failed
  std::condition_variable room_;   // the delivery moved on, or the work stops
  std::size_t next_ = 0;           // the next batch to take, under mutex_
  std::size_t delivered_ = 0;      // items handed on, under mutex_
  static constexpr std::size_t kNone = ~std::size_t{0};
  std::size_t awaited_ = kNone;    // the batch the delivery waits for, under mutex_
  std::vector<bool> done_;         // by batch, under mutex_
  std::exception_ptr failure_;     // under mutex_
};

// The signals that come from outside the process (an interrupt, a hang-up,
// a terminal's resize): all but those of a fault, which stay with the
// thread that makes it. The threads started take none of them, so that the
// calling thread takes them all, and a signal's handler never runs beside
// the writing of the answer, which is the calling thread's.
sigset_t OutsideSignals() {
  sigset_t outside;
  sigfillset(&outside);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
    sigdelset(&outside, fault);
  return outside;
}

// Each worker's stack, whatever the limit on the stack says (a new thread's
// stack would be as large as that limit, 16 KiB under `ulimit -s 16`, or
// 1 GiB): the deepest a row goes, a picture drawn through cairo, takes
// under 100 KiB, and an 8 MiB stack is only address space until used.
constexpr std::size_t kWorkerStack = std::size_t{8} << 20;

// What one more thread takes of the address space: its stack, and the
// heap of its own that the C library's allocator reserves for it at its
// first allocation (64 MiB on a 64-bit system).
std::size_t AddressSpaceOfAThread() {
  constexpr std::size_t kThreadHeap = std::size_t{64} << 20;
  return kWorkerStack + kThreadHeap;
}

// The workers, each on a stack of kWorkerStack, joined when this goes.
class Workers {
 public:
  explicit Workers(Batches& batches, std::size_t most) : batches_(batches) {
    starts_.reserve(most);
    threads_.reserve(most);
  }
  ~Workers() {
    for (pthread_t thread : threads_) pthread_join(thread, nullptr);
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // False where the thread could not be made: a limit on threads or memory.
  bool Start() {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    const bool sized = pthread_attr_setstacksize(&attributes, kWorkerStack) == 0;
    starts_.push_back({&batches_, threads_.size()});
    pthread_t thread{};
    const bool made = sized && pthread_create(&thread, &attributes, Run, &starts_.back()) == 0;
    pthread_attr_destroy(&attributes);
    if (!made) {
      starts_.pop_back();
      return false;
    }
    threads_.push_back(thread);
    return true;
  }

  bool empty() const { return threads_.empty(); }

 private:
  struct Begin {
    Batches* batches;
    std::size_t worker;
  };

  static void* Run(void* start) {
    const Begin& s = *static_cast<Begin*>(start);
    try {
      s.batches->Work(s.worker);
    } catch (...) {
      s.batches->Stop(std::current_exception());
    }
    return nullptr;
  }

  Batches& batches_;
  std::vector<Begin> starts_;  // reserved: never moved while a thread reads its own
  std::vector<pthread_t> threads_;
};

// The threads that fit in what a limit on the address space leaves, beside
// room for the calling thread to go on: under such a limit, a thread whose
// stack could just be made would leave too little for the allocations of
// the others, and the run would end out of memory instead of going on with
// fewer threads. Threads being made reserve their heaps only once they
// run, so the room is reckoned once, before any is made.
std::size_t ThreadsThatFit(std::size_t asked) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return asked;
  std::size_t pages = 0;
  if (!(std::ifstream("/proc/self/statm") >> pages)) return asked;
  constexpr std::size_t kRoomToGoOn = std::size_t{32} << 20;
  const std::size_t used = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + kRoomToGoOn;
  const std::size_t allowed = static_cast<std::size_t>(limit.rlim_cur);
  if (used >= allowed) return 0;
  return std::min(asked, (allowed - used) / AddressSpaceOfAThread());
}

}  // namespace

Pace PaceFor(std::size_t count, unsigned jobs, std::size_t itemBytes) {
  const std::size_t asked =
      std::clamp<std::size_t>(jobs, 1, std::max<std::size_t>(1, BatchCount(count, kBatchItems)));
  Pace pace;
  pace.ahead = asked * kMostItemsAheadPerWorker;
  if (itemBytes > 0)
    pace.ahead = std::clamp<std::size_t>(asked * kBytesAheadPerWorker / itemBytes, 1, pace.ahead);
  pace.batch =
      std::clamp<std::size_t>(pace.ahead / (asked * kBatchesAheadPerWorker), 1, kBatchItems);
  pace.workers = std::clamp<std::size_t>(
      std::min({asked, pace.ahead / pace.batch, BatchCount(count, pace.batch)}), 1, asked);
  return pace;
}

namespace scheduling {

void Schedule(std::size_t count, const Pace& pace, const WorkOn& work, const HandOn& deliver) {
  Batches batches(count, pace, work);
  {
    Workers threads(batches, pace.workers);
    try {
      {
        const process::SignalsHeld mask(OutsideSignals());  // the workers inherit it
        const std::size_t fit = ThreadsThatFit(pace.workers);
        for (std::size_t worker = 0; worker < fit; ++worker)
          if (!threads.Start()) break;  // the work goes on with those there are
      }
      if (threads.empty())
        batches.WorkAndDeliver(deliver);
      else
        batches.Deliver(deliver);
    } catch (...) {
      // A failed delivery (the output could not be written) ends the work
      // too.
      batches.Stop(std::current_exception());
    }
  }  // every worker joined
  if (std::exception_ptr failure = batches.failure()) std::rethrow_exception(failure);
}

}  // namespace scheduling

}  // namespace sprintova::slips
