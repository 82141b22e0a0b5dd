#include "terminal/signals.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include "console/file_descriptors.hpp"

namespace sprintova::terminal {

namespace {

// ---------------------------------------------------------------------------
// What signal handlers may touch: plain data, prepared by the program thread.

constexpr std::size_t kFinalCapacity = 64 * 1024;

struct Rescue {
  std::atomic<bool> armed{false};     // the terminal is ours and must be handed back
  std::atomic<bool> restored{false};  // it has been handed back
  termios inputModes{};
  termios outputModes{};
  bool haveInputModes = false;
  bool haveOutputModes = false;
  // sgr0, cnorm, rmkx, rmcup: what endwin would send.
  std::array<char, 512> leave{};
  std::size_t leaveLength = 0;
  // The reset of the cursor shape, sent only once the shape was changed.
  std::array<char, 64> shapeReset{};
  std::size_t shapeResetLength = 0;
  std::atomic<bool> shapeChanged{false};
  // The last screen as it is to stay on the normal screen; two buffers, so
  // that the program thread fills one while a handler may read the other.
  std::array<std::array<char, kFinalCapacity>, 2> finalText{};
  std::array<std::atomic<std::size_t>, 2> finalLength{};
  std::atomic<int> finalActive{0};
  // Resume after a suspend, any other continue, and a resize, for the
  // program thread to act on.
  std::atomic<bool> resumed{false};
  std::atomic<bool> continued{false};
  std::atomic<bool> resized{false};
  // Atomic, since the break handler may read it while a backend opens or
  // closes the pipe.
  std::atomic<int> wakeWrite{-1};
};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

Rescue rescue;
std::array<struct sigaction, NSIG> previousActions{};
std::terminate_handler previousTerminate = nullptr;

constexpr int kWakeSignals[] = {SIGCONT, SIGWINCH};
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGQUIT};
// Held off while the terminal is written to: the handlers of these write themselves.
constexpr int kHeldSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Async-signal-safe, as are all that follow: the terminal as endwin leaves it.
void LeaveTerminal() {
  WriteCursorShapeReset();
  WriteToTerminal({rescue.leave.data(), rescue.leaveLength});
}

// The terminal handed back for good, with the last screen left on it.
void RestoreTerminalNow() {
  if (!rescue.armed.load() || rescue.restored.exchange(true)) return;
  LeaveTerminal();
  int active = rescue.finalActive.load();
  WriteToTerminal({rescue.finalText[active].data(), rescue.finalLength[active].load()});
  PutTerminalModesBack();
}

extern "C" void OnWakeSignal(int number) {
  int savedErrno = errno;
  if (number == SIGCONT) rescue.continued.store(true);
  if (number == SIGWINCH) rescue.resized.store(true);
  WakeTheWait();
  errno = savedErrno;
}

// Ctrl+Z: the terminal goes back to the shell as it was found and the
// process stops, here in the handler, at once, so that a quick fg never
// finds it still on its way to stopping. The program thread draws the
// screen again once the process is continued.
extern "C" void OnSuspendSignal(int number) {
  int savedErrno = errno;
  bool ours = rescue.armed.load() && !rescue.restored.load();
  if (ours) {
    LeaveTerminal();
    PutTerminalModesBack();
  }
  struct sigaction stop {};
  struct sigaction mine {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(number, &stop, &mine);
  sigset_t suspend;
  sigset_t before;
  sigemptyset(&suspend);
  sigaddset(&suspend, number);
  sigprocmask(SIG_UNBLOCK, &suspend, &before);
  raise(number);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(number, &mine, nullptr);
  if (ours) {
    rescue.resumed.store(true);
    WakeTheWait();
  }
  errno = savedErrno;
}

// Terminate, hang-up and quit end the program with the usual status.
extern "C" void OnEndSignal(int number) {
  RestoreTerminalNow();
  _exit(128 + number);
}

// A crash hands the terminal back, then dies as it would have without us
// (or as a sanitizer that was there first would report it).
extern "C" void OnCrashSignal(int number) {
  RestoreTerminalNow();
  sigaction(number, &previousActions[static_cast<std::size_t>(number)], nullptr);
  raise(number);
}

void OnTerminate() {
  RestoreTerminalNow();
  if (previousTerminate) previousTerminate();
  std::abort();
}

// The handlers also hold off SIGTTOU: when the shell has already taken the
// terminal back (it may, once another process of the job has stopped), the
// terminal is still put right instead of this process stopping half-way.
void Catch(int number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTTOU);
  action.sa_flags = 0;  // no SA_RESTART: a signal cuts the wait short
  sigaction(number, &action, previous);
}

}  // namespace

void SaveTerminalModes() {
  rescue.restored.store(false);
  rescue.haveInputModes = tcgetattr(STDIN_FILENO, &rescue.inputModes) == 0;
  rescue.haveOutputModes = tcgetattr(STDOUT_FILENO, &rescue.outputModes) == 0;
}

void PutTerminalModesBack() {
  if (rescue.haveOutputModes) tcsetattr(STDOUT_FILENO, TCSADRAIN, &rescue.outputModes);
  if (rescue.haveInputModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &rescue.inputModes);
}

void PrepareLeaveSequence(std::string_view bytes) {
  bytes = bytes.substr(0, std::min(bytes.size(), rescue.leave.size()));
  std::copy(bytes.begin(), bytes.end(), rescue.leave.begin());
  rescue.leaveLength = bytes.size();
}

void PrepareCursorShapeReset(std::string_view bytes) {
  if (bytes.size() > rescue.shapeReset.size()) bytes = {};
  std::copy(bytes.begin(), bytes.end(), rescue.shapeReset.begin());
  rescue.shapeResetLength = bytes.size();
}

void NoteCursorShapeChanged() { rescue.shapeChanged.store(true); }

void WriteCursorShapeReset() {
  if (rescue.shapeChanged.load())
    WriteToTerminal({rescue.shapeReset.data(), rescue.shapeResetLength});
}

void PublishFinalScreen(std::string_view bytes) {
  int next = 1 - rescue.finalActive.load();
  std::size_t length = std::min(bytes.size(), kFinalCapacity);
  std::copy_n(bytes.begin(), length, rescue.finalText[next].begin());
  rescue.finalLength[next].store(length);
  rescue.finalActive.store(next);
}

void ArmTerminalRestore() { rescue.armed.store(true); }

bool ClaimTerminalRestore() { return rescue.armed.load() && !rescue.restored.exchange(true); }

void DisarmTerminalRestore() { rescue.armed.store(false); }

void InstallTerminalSignals() {
  auto previous = [](int number) { return &previousActions[static_cast<std::size_t>(number)]; };
  for (int number : kWakeSignals) Catch(number, OnWakeSignal, previous(number));
  Catch(SIGTSTP, OnSuspendSignal, previous(SIGTSTP));
  for (int number : kEndSignals) Catch(number, OnEndSignal, previous(number));
  for (int number : kCrashSignals) Catch(number, OnCrashSignal, previous(number));
  previousTerminate = std::set_terminate(OnTerminate);
}

void UninstallTerminalSignals() {
  auto restore = [](int number) {
    sigaction(number, &previousActions[static_cast<std::size_t>(number)], nullptr);
  };
  for (int number : kWakeSignals) restore(number);
  restore(SIGTSTP);
  for (int number : kEndSignals) restore(number);
  for (int number : kCrashSignals) restore(number);
  std::set_terminate(previousTerminate);
}

int OpenWakePipe() {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  rescue.wakeWrite = pipeEnds[1];
  return pipeEnds[0];
}

void WakeTheWait() {
  int saved = errno;
  int writeEnd = rescue.wakeWrite.load();
  if (writeEnd >= 0) {
    char byte = 0;
    [[maybe_unused]] ssize_t ignored = write(writeEnd, &byte, 1);
  }
  errno = saved;
}

void DrainWakePipe(int readEnd) {
  char drained[64];
  while (read(readEnd, drained, sizeof drained) > 0) {
  }
}

void CloseWakePipe(int readEnd) {
  // Unpublished before it is closed, so that no handler writes to a number
  // that the system may already have handed out again.
  int writeEnd = rescue.wakeWrite.exchange(-1);
  if (writeEnd >= 0) close(writeEnd);
  if (readEnd >= 0) close(readEnd);
}

bool TakeReturnFromShell() {
  if (!rescue.resumed.exchange(false)) return false;
  rescue.continued.store(false);
  return true;
}

bool TakeContinue() { return rescue.continued.exchange(false); }

bool TakeResize() { return rescue.resized.exchange(false); }

// A terminal that has gone away takes nothing more, and there is nobody
// left to tell: what it failed to take is dropped.
void WriteToTerminal(std::string_view bytes) {
  [[maybe_unused]] const bool written = console::WriteAll(STDOUT_FILENO, bytes);
}

EndSignalsHeld::EndSignalsHeld() : SignalsHeld(console::SignalSet(kHeldSignals)) {}

}  // namespace sprintova::terminal
