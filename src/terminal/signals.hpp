#pragma once
// The terminal handed back from a signal handler, and the signals that only
// tell the program thread that something happened.
//
// The handlers for a continue and a resize only raise a flag and wake the
// wait through a pipe; the program thread draws the screen again, from the
// cells it was last given. Suspend, terminating and crashing signals hand
// the terminal back from data prepared in advance (termios and byte
// strings), which is all a signal handler may safely touch; suspend and
// termination wait while the terminal is written to (EndSignalsHeld).
//
// - SIGTERM, SIGHUP, SIGQUIT: the terminal handed back, then _exit(128 + n).
// - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and std::terminate: the
//   terminal handed back, then the end that was there before.
// - SIGTSTP: the terminal left as the shell had it, the process stopped; on
//   its continue, TakeReturnFromShell.
// - SIGCONT: TakeContinue; SIGWINCH: TakeResize.
//
// Nothing here knows how the screen is drawn: the bytes to write are given.

#include <csignal>
#include <string_view>

#include "console/signals_held.hpp"

namespace sprintova::terminal {

// The terminal's modes as they are now, before it is taken over; a restore
// is due again from here on.
void SaveTerminalModes();
// The saved modes put back. Async-signal-safe.
void PutTerminalModesBack();

// What leaving the terminal writes, as endwin would (sgr0, cnorm, rmkx,
// rmcup); cut short when longer than the space kept for it.
void PrepareLeaveSequence(std::string_view bytes);
// The reset of the cursor's shape to the terminal's default, written on
// leaving only once the shape was changed; dropped when longer than the
// space kept for it.
void PrepareCursorShapeReset(std::string_view bytes);
void NoteCursorShapeChanged();
// Writes the shape reset if the shape was changed.
void WriteCursorShapeReset();
// The last screen as it is to stay on the normal screen once the terminal
// is handed back, written after the leave sequence; cut to 64 KiB.
void PublishFinalScreen(std::string_view bytes);

// From here on the handlers hand the terminal back.
void ArmTerminalRestore();
// True once, if the terminal is armed and no handler has handed it back
// yet: the caller then hands it back itself, and no handler will.
bool ClaimTerminalRestore();
void DisarmTerminalRestore();

// Ours are installed before curses starts, so that it leaves these signals
// alone; uninstalling puts back what was there before.
void InstallTerminalSignals();
void UninstallTerminalSignals();

// The wake-up pipe that the break, wake and suspend handlers write to: its
// read end to wait on (-1 if there is none), drained once it has woken the
// wait.
int OpenWakePipe();
// Writes a byte to the wake-up pipe, if one is open. Async-signal-safe.
void WakeTheWait();
void DrainWakePipe(int readEnd);
void CloseWakePipe(int readEnd);

// What happened since the last call, each true once. A return from the
// shell takes the continue that came with it.
bool TakeReturnFromShell();
bool TakeContinue();
bool TakeResize();

// Writes all of `bytes` to standard output unless it has gone away.
// Async-signal-safe.
void WriteToTerminal(std::string_view bytes);

// Holds off the terminating and suspending signals while the terminal is
// written to, so that their handlers never land in the middle of an escape
// sequence.
class EndSignalsHeld : console::SignalsHeld {
 public:
  EndSignalsHeld();
};

}  // namespace sprintova::terminal
