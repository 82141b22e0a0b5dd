#pragma once
// How a run ends on SIGINT, SIGTERM or SIGHUP: what it was writing is undone
// (its temporary files removed, an answer written in place cut back to what
// the file held before it, the progress meter's line erased), and the
// signal then ends the process as it would have, so that the shell sees
// 128+n.
//
// The handler does that itself, with nothing but system calls, from what it
// finds in a fixed table of atomics: a slot per temporary file, whose path
// is never freed while the handler may read it. The workers take no signal
// (row_scheduler), so the handler runs on the thread that writes the answer
// and never beside a write to it. A thread that makes a temporary file
// blocks the signals while it does, so that the handler, which waits for a
// file being made to be made, never waits for its own thread.

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <string_view>

#include "console/signals_held.hpp"

namespace sprintova::slips {

// A reader that has gone away (SIGPIPE) and a file grown past the process's
// size limit (SIGXFSZ) show as failed writes, EPIPE and EFBIG, which the
// run ends on in good order, rather than as signals that end it with its
// temporary files in place.
void FailWritesInsteadOfSignals();

// Installs the handler for each of the three signals that the process does
// not ignore (a run under nohup goes on ignoring SIGHUP).
void EndRunOnSignals();

// What the handler writes to standard error to erase the progress meter:
// set before the meter is drawn, in the way its terminal takes, and
// emptied once it is erased. By the thread that writes the answer.
void EraseOnSignal(std::string_view erasure);

// The calling thread takes none of the three signals while this lives: a
// signal that comes meanwhile waits.
class EndSignalsHeld : console::SignalsHeld {
 public:
  EndSignalsHeld();
};

// A temporary file's path, kept where the handler removes the file from.
class RemovedOnSignal {
 public:
  RemovedOnSignal() = default;
  ~RemovedOnSignal() { Drop(); }
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  // Before the file is made, with the end signals held: false when a signal
  // is ending the run, and no file should be made.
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
// `length` bytes.
void CutBackOnSignal(int fd, off_t length);
void NoCutBackOnSignal();

}  // namespace sprintova::slips
