#pragma once
// How the process takes its signals: one table for both programs, each
// signal given one of four reactions, what was there before kept to be
// put back.
//
// - End (SIGTERM, SIGHUP, SIGQUIT; SIGINT in sprintova-slips): the clean-up
//   of end_registry.hpp, then the signal's own end (its default action,
//   raised again), so that a parent sees the death by that signal.
// - Crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, and std::terminate):
//   the same clean-up, then the end that was there before (a sanitizer's
//   report, say).
// - Note (SIGINT in sprintova, SIGCONT, SIGWINCH): a flag for the program
//   thread to take, and the wait woken through the wake pipe.
// - Suspend (SIGTSTP): the terminal lent back to the shell as it was found
//   and the process stopped, at once, in the handler; on its continue, a
//   note.
//
// A signal that was ignored when the program started stays ignored where it
// would end or stop the program (a run under nohup, a script's background
// job, a shell without job control). A noted signal is the program's own
// event (Ctrl+C is sprintova's Ctrl+Break key), and is taken either way.

#include <csignal>
#include <span>

#include "process/signals_held.hpp"

namespace sprintova::process {

enum class Reaction { End, Crash, Note, Suspend };

void React(std::span<const int> numbers, Reaction reaction);
// What was there before React, put back.
void ReactAsBefore(std::span<const int> numbers);

// The signals that each reaction is given in both programs.
inline constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// std::terminate cleans up as a crash does, then ends as it would have.
void CleanUpOnTerminate();
void TerminateAsBefore();

// True once for each noted signal since the last call; for SIGTSTP, once
// for each return from a suspend, which also takes the SIGCONT that came
// with it.
bool TakeSignal(int number);

// A reader that has gone away (SIGPIPE) and a file grown past the process's
// size limit (SIGXFSZ) show as failed writes, EPIPE and EFBIG, on which the
// program ends in good order with its reason, rather than as signals that
// kill it silently with its temporary files in place.
void FailWritesInsteadOfSignals();

// The wake pipe that noting handlers write to: its read end to wait on (-1
// if there is none), drained once it has woken the wait.
int OpenWakePipe();
// Writes a byte to the wake pipe, if one is open. Async-signal-safe.
void WakeTheWait();
void DrainWakePipe(int readEnd);
void CloseWakePipe(int readEnd);

// The calling thread takes none of the ending and suspending signals while
// this lives, so that their handlers never land in the middle of a write
// to the terminal or of a file being made; a signal that comes meanwhile
// waits.
class EndSignalsHeld : SignalsHeld {
 public:
  EndSignalsHeld();
};

}  // namespace sprintova::process
