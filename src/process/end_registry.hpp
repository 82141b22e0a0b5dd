#pragma once
// What a signal that ends the program leaves behind, kept where its handler
// may safely read it: plain data and lock-free atomics, set by the
// program's threads, read by the handler with nothing but system calls.
//
// - Texts to write on the way out: the terminal's leave sequence, its
//   cursor's shape given back and its last screen (standard output), the
//   progress meter's erasure (standard error).
// - The terminal's modes, put back.
// - Temporary files to remove, and a file to cut back to what it held.
//
// The handler's side is CleanUpAfterSignal (signals.hpp calls it).

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace sprintova::process {

// The texts, in the order a handler writes them.
enum class LastText {
  CursorShapeReset,  // the terminal's own cursor shape, once the program has changed it
  TerminalLeave,     // sgr0, cnorm, rmkx, rmcup: what endwin would send
  FinalScreen,       // the last screen as it is to stay on the normal screen
  MeterErasure,      // the progress meter's line erased
};
inline constexpr std::size_t kLastTexts = 4;

// Sets a text, cut to the room kept for it (64 bytes for the shape's reset,
// which is dropped instead when longer; 512 for the leave sequence; 64 KiB
// for the screen; 1 KiB for the erasure). A handler at any moment finds the
// old text whole or the new one whole. Empty: nothing to write.
void SetLastText(LastText which, std::string_view bytes);
// Writes the text where it goes, dropping what cannot be written.
// Async-signal-safe.
void WriteLastText(LastText which);

// The terminal's modes as they are now, before it is taken over.
void SaveTerminalModes();
// The saved modes put back. Async-signal-safe.
void PutTerminalModesBack();

// From Arm on, a handler hands the terminal back (its texts, then its
// modes). Claim is true once, if the terminal is armed and no handler has
// handed it back yet: the caller then hands it back itself, and no handler
// will.
void ArmTerminalHandBack();
bool ClaimTerminalHandBack();
void DisarmTerminalHandBack();
// True while the terminal is armed and not yet handed back.
bool TerminalIsOurs();
// The terminal as the shell had it, for a while (a suspend): its leave
// texts and modes, without the last screen and without claiming it.
// Async-signal-safe.
void LendTerminalBack();

// The most temporary files that may be guarded at once.
inline constexpr std::size_t kMostRemovedOnSignal = 1024 + 16;

// A temporary file's path, kept where the handler removes the file from.
class RemovedOnSignal {
 public:
  RemovedOnSignal() = default;
  ~RemovedOnSignal() { Drop(); }
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  // Before the file is made, with the ending signals held: false when a
  // signal is ending the program, and no file should be made.
  bool Claim();
  // The file is made at `path`, which stays unchanged until Drop.
  void Hold(const char* path);
  // The file is gone or has its final name: the handler leaves it alone.
  void Drop();

 private:
  std::size_t slot_ = kNoSlot;
  static constexpr std::size_t kNoSlot = ~std::size_t{0};
};

// While set, the handler cuts the regular file open at `fd` back to
// `length` bytes. Where that length lies is the writer's to work out (the
// size before an appended answer, the offset it began at): the handler
// only cuts.
void CutBackOnSignal(int fd, off_t length);
void NoCutBackOnSignal();

// The handler's work, once, whichever signal comes first: the terminal
// handed back, temporary files removed, the file cut back, the meter
// erased. From here on no file is claimed. Async-signal-safe.
void CleanUpAfterSignal();

}  // namespace sprintova::process
