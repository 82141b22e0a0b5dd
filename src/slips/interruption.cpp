#include "slips/interruption.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "slips/options.hpp"

namespace sprintova::slips {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A slot for the answer's file, one for each worker's picture at a time,
// for as many workers as --jobs allows, and room to spare.
constexpr std::size_t kSlots = kMostJobs + 16;

enum SlotState : int {
  kFree,
  kFilling,  // claimed; its file is being made
  kHeld,     // `path` names a file to remove
  kTaken,    // the handler has it: the holder never reuses it
};

struct Slot {
  std::atomic<int> state{kFree};
  const char* path = nullptr;  // written while kFilling, read by the handler once kTaken
};

Slot slots[kSlots];
std::atomic<bool> ending{false};
std::atomic<int> cutFd{-1};
std::atomic<off_t> cutLength{0};
// The meter's erasure: written and read on the same thread, the handler's,
// so the length, emptied while the text changes, is all that orders them.
constexpr std::size_t kLongestErasure = 1024;
char erasure[kLongestErasure];
std::atomic<std::size_t> erasureLength{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<off_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free &&
              std::atomic<std::size_t>::is_always_lock_free);

void OnEndSignal(int number) {
  const int savedErrno = errno;
  // A claim made after this sees it and makes no file; one made before it
  // is waited for below (its thread holds the signals, so it is not this
  // one).
  ending.store(true);
  for (Slot& slot : slots) {
    int state = slot.state.load();
    while (state == kFilling) state = slot.state.load();
    if (state == kHeld && slot.state.compare_exchange_strong(state, kTaken)) unlink(slot.path);
  }
  if (const int fd = cutFd.load(); fd >= 0) {
    [[maybe_unused]] const int cut = ftruncate(fd, cutLength.load());
  }
  if (const std::size_t length = erasureLength.load(); length > 0) {
    [[maybe_unused]] const ssize_t erased = write(STDERR_FILENO, erasure, length);
  }
  // The signal again, with its own end: it is held while this handler
  // runs, and ends the process as soon as the handler returns.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(number, &byDefault, nullptr);
  raise(number);
  errno = savedErrno;
}

}  // namespace

void FailWritesInsteadOfSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void EndRunOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  action.sa_mask = console::SignalSet(kEndSignals);  // one cleaning up at a time
  for (int number : kEndSignals) {
    struct sigaction previous {};
    sigaction(number, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(number, &action, nullptr);
  }
}

EndSignalsHeld::EndSignalsHeld() : SignalsHeld(console::SignalSet(kEndSignals)) {}

bool RemovedOnSignal::Claim() {
  Drop();
  for (std::size_t i = 0; i < kSlots; ++i) {
    int state = kFree;
    if (!slots[i].state.compare_exchange_strong(state, kFilling)) continue;
    if (ending.load()) {
      slots[i].state.store(kFree);
      return false;
    }
    slot_ = i;
    return true;
  }
  // Never with --jobs in its range: the file is made, unguarded.
  return !ending.load();
}

void RemovedOnSignal::Hold(const char* path) {
  if (slot_ == kNoSlot) return;
  slots[slot_].path = path;
  slots[slot_].state.store(kHeld);
}

void RemovedOnSignal::Drop() {
  if (slot_ == kNoSlot) return;
  Slot& slot = slots[slot_];
  slot_ = kNoSlot;
  // Claimed and never held, or held: free again, unless the handler has
  // taken it, and then it stays the handler's.
  int state = slot.state.load();
  while ((state == kFilling || state == kHeld) && !slot.state.compare_exchange_weak(state, kFree)) {
  }
}

void EraseOnSignal(std::string_view text) {
  erasureLength.store(0);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t length = std::min(text.size(), kLongestErasure);
  std::copy_n(text.data(), length, erasure);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  erasureLength.store(length);
}

void CutBackOnSignal(int fd, off_t length) {
  cutLength.store(length);
  cutFd.store(fd);
}

void NoCutBackOnSignal() { cutFd.store(-1); }

}  // namespace sprintova::slips
