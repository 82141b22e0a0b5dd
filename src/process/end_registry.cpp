#include "process/end_registry.hpp"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "process/descriptors.hpp"

namespace sprintova::process {

namespace {

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<std::size_t>::is_always_lock_free &&
              std::atomic<off_t>::is_always_lock_free);

// ---------------------------------------------------------------------------
// The texts. Each has two buffers: a new text goes into the one a handler
// is not reading, which then becomes the one it reads.

struct TextRoom {
  int fd;
  std::size_t capacity;
  bool dropWhenLonger;  // a piece of an escape sequence would be worse than none
  char* buffers[2];
  std::atomic<std::size_t> length[2]{0, 0};
  std::atomic<int> shown{0};
};

char shapeResetBytes[2][64];
char leaveBytes[2][512];
char screenBytes[2][64 * 1024];
char erasureBytes[2][1024];

TextRoom rooms[kLastTexts] = {
    {STDOUT_FILENO, sizeof shapeResetBytes[0], true, {shapeResetBytes[0], shapeResetBytes[1]}},
    {STDOUT_FILENO, sizeof leaveBytes[0], false, {leaveBytes[0], leaveBytes[1]}},
    {STDOUT_FILENO, sizeof screenBytes[0], false, {screenBytes[0], screenBytes[1]}},
    {STDERR_FILENO, sizeof erasureBytes[0], false, {erasureBytes[0], erasureBytes[1]}},
};

TextRoom& RoomOf(LastText which) { return rooms[static_cast<std::size_t>(which)]; }

// ---------------------------------------------------------------------------
// The terminal.

struct TerminalModes {
  termios input{};
  termios output{};
  bool haveInput = false;
  bool haveOutput = false;
};
TerminalModes modes;
std::atomic<bool> terminalArmed{false};
std::atomic<bool> terminalHandedBack{false};

void WriteTerminalLeave() {
  WriteLastText(LastText::CursorShapeReset);
  WriteLastText(LastText::TerminalLeave);
}

// ---------------------------------------------------------------------------
// The files.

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

Slot slots[kMostRemovedOnSignal];
std::atomic<bool> ending{false};
std::atomic<int> cutFd{-1};
std::atomic<off_t> cutLength{0};

void RemoveHeldFiles() {
  for (Slot& slot : slots) {
    int state = slot.state.load();
    // A claim made before the handler began is waited for: its thread
    // holds the signals, so it is not this one.
    while (state == kFilling) state = slot.state.load();
    if (state == kHeld && slot.state.compare_exchange_strong(state, kTaken)) unlink(slot.path);
  }
}

}  // namespace

void SetLastText(LastText which, std::string_view bytes) {
  TextRoom& room = RoomOf(which);
  if (bytes.size() > room.capacity) bytes = room.dropWhenLonger ? "" : bytes.substr(0, room.capacity);
  const int next = 1 - room.shown.load();
  std::copy(bytes.begin(), bytes.end(), room.buffers[next]);
  room.length[next].store(bytes.size());
  std::atomic_signal_fence(std::memory_order_seq_cst);
  room.shown.store(next);
}

void WriteLastText(LastText which) {
  const TextRoom& room = RoomOf(which);
  const int shown = room.shown.load();
  [[maybe_unused]] const bool written =
      WriteAll(room.fd, {room.buffers[shown], room.length[shown].load()});
}

void SaveTerminalModes() {
  terminalHandedBack.store(false);
  modes.haveInput = tcgetattr(STDIN_FILENO, &modes.input) == 0;
  modes.haveOutput = tcgetattr(STDOUT_FILENO, &modes.output) == 0;
}

void PutTerminalModesBack() {
  if (modes.haveOutput) tcsetattr(STDOUT_FILENO, TCSADRAIN, &modes.output);
  if (modes.haveInput) tcsetattr(STDIN_FILENO, TCSADRAIN, &modes.input);
}

void ArmTerminalHandBack() { terminalArmed.store(true); }

bool ClaimTerminalHandBack() {
  return terminalArmed.load() && !terminalHandedBack.exchange(true);
}

void DisarmTerminalHandBack() { terminalArmed.store(false); }

bool TerminalIsOurs() { return terminalArmed.load() && !terminalHandedBack.load(); }

void LendTerminalBack() {
  WriteTerminalLeave();
  PutTerminalModesBack();
}

bool RemovedOnSignal::Claim() {
  Drop();
  for (std::size_t i = 0; i < kMostRemovedOnSignal; ++i) {
    int state = kFree;
    if (!slots[i].state.compare_exchange_strong(state, kFilling)) continue;
    if (ending.load()) {
      slots[i].state.store(kFree);
      return false;
    }
    slot_ = i;
    return true;
  }
  // Never within the program's own limits: the file is made, unguarded.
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

void CutBackOnSignal(int fd, off_t length) {
  cutLength.store(length);
  cutFd.store(fd);
}

void NoCutBackOnSignal() { cutFd.store(-1); }

void CleanUpAfterSignal() {
  // A claim made after this sees it and makes no file.
  ending.store(true);
  if (ClaimTerminalHandBack()) {
    WriteTerminalLeave();
    WriteLastText(LastText::FinalScreen);
    PutTerminalModesBack();
  }
  RemoveHeldFiles();
  if (const int fd = cutFd.load(); fd >= 0) {
    [[maybe_unused]] const int cut = ftruncate(fd, cutLength.load());
  }
  WriteLastText(LastText::MeterErasure);
}

}  // namespace sprintova::process
