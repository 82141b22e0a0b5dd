/*
 * Ties the process's signal reactions and the saved terminal modes to one object's lifetime. The
 * constructor saves the modes before it installs the reactions, and Open registers the texts
 * before it arms the hand-back. From then on HandBack and a signal handler compete for one claim,
 * and the winner gives the terminal back. The destructor undoes the constructor's reactions in
 * reverse order.
 */
#include "terminal/terminal_lease.hpp"

#include <unistd.h>

#include <csignal>

#include "process/descriptors.hpp"
#include "process/end_registry.hpp"
#include "process/signals.hpp"

namespace sprintova::terminal {

namespace {

constexpr int kNoted[] = {SIGINT, SIGCONT, SIGWINCH};
constexpr int kEnding[] = {SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSuspending[] = {SIGTSTP};

}  // namespace

TerminalLease::TerminalLease() {
  process::SaveTerminalModes();
  process::React(kNoted, process::Reaction::Note);
  process::React(kSuspending, process::Reaction::Suspend);
  process::React(kEnding, process::Reaction::End);
  process::React(process::kCrashSignals, process::Reaction::Crash);
  process::CleanUpOnTerminate();
}

void TerminalLease::Open(std::string_view leave, std::string_view shapeReset) {
  wakeRead_ = process::OpenWakePipe();
  process::SetLastText(process::LastText::TerminalLeave, leave);
  // The real reset waits in shapeReset_ until CursorShapeChanged registers it.
  process::SetLastText(process::LastText::CursorShapeReset, "");
  shapeReset_ = shapeReset;
  opened_ = true;
  // Armed last, because a signal arriving right after this may need the texts set above.
  process::ArmTerminalHandBack();
}

void TerminalLease::CursorShapeChanged() {
  process::SetLastText(process::LastText::CursorShapeReset, shapeReset_);
}

void TerminalLease::SetFinalScreen(std::string_view bytes) {
  process::SetLastText(process::LastText::FinalScreen, bytes);
}

void TerminalLease::HandBack(const std::function<void()>& endCurses,
                             std::string_view finalScreen) {
  process::EndSignalsHeld held;
  // The claim fails when a handler was first; ending curses and writing the screen here would then
  // repeat its work.
  if (process::ClaimTerminalHandBack()) {
    endCurses();
    process::WriteLastText(process::LastText::CursorShapeReset);
    WriteToTerminal(finalScreen);
    process::PutTerminalModesBack();
  }
  process::DisarmTerminalHandBack();
}

// A lease that was never opened (curses refused the terminal) still puts
// the modes back that the attempt may have changed.
TerminalLease::~TerminalLease() {
  process::TerminateAsBefore();
  process::ReactAsBefore(process::kCrashSignals);
  process::ReactAsBefore(kEnding);
  process::ReactAsBefore(kSuspending);
  process::ReactAsBefore(kNoted);
  // An opened lease gets its modes back through HandBack, so that has to run before destruction.
  if (!opened_) process::PutTerminalModesBack();
  process::CloseWakePipe(wakeRead_);
}

bool TakeBreak() { return process::TakeSignal(SIGINT); }
bool TakeReturnFromShell() { return process::TakeSignal(SIGTSTP); }
bool TakeContinue() { return process::TakeSignal(SIGCONT); }
bool TakeResize() { return process::TakeSignal(SIGWINCH); }

void WriteToTerminal(std::string_view bytes) {
  [[maybe_unused]] const bool written = process::WriteAll(STDOUT_FILENO, bytes);
}

}  // namespace sprintova::terminal
