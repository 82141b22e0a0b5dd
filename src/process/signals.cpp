#include "process/signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include "process/end_registry.hpp"

namespace sprintova::process {

namespace {

// Held while the terminal is written to or a file is made, and while a
// handler of one of them runs: one cleaning up at a time.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

struct Entry {
  bool ours = false;
  struct sigaction before {};
};
std::array<Entry, NSIG> table{};
std::array<std::atomic<bool>, NSIG> noted{};
std::atomic<int> wakeWrite{-1};
std::terminate_handler terminateBefore = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

Entry& EntryOf(int number) { return table[static_cast<std::size_t>(number)]; }

void RaiseByDefault(int number) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(number, &byDefault, nullptr);
  // Held while this handler runs: it ends the process as soon as the
  // handler returns.
  raise(number);
}

extern "C" void OnEnd(int number) {
  const int savedErrno = errno;
  CleanUpAfterSignal();
  RaiseByDefault(number);
  errno = savedErrno;
}

extern "C" void OnCrash(int number) {
  CleanUpAfterSignal();
  sigaction(number, &EntryOf(number).before, nullptr);
  raise(number);
}

// The flag first: the woken wait finds it set.
extern "C" void OnNote(int number) {
  const int savedErrno = errno;
  noted[static_cast<std::size_t>(number)].store(true);
  WakeTheWait();
  errno = savedErrno;
}

// Ctrl+Z: the terminal goes back to the shell as it was found and the
// process stops, here in the handler, so that a quick fg never finds it
// still on its way to stopping. The program thread draws the screen again
// once the process is continued.
extern "C" void OnSuspend(int number) {
  const int savedErrno = errno;
  const bool ours = TerminalIsOurs();
  if (ours) LendTerminalBack();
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
    noted[static_cast<std::size_t>(number)].store(true);
    WakeTheWait();
  }
  errno = savedErrno;
}

void OnTerminate() {
  CleanUpAfterSignal();
  if (terminateBefore) terminateBefore();
  std::abort();
}

using Handler = void (*)(int);
Handler HandlerOf(Reaction reaction) {
  switch (reaction) {
    case Reaction::End: return OnEnd;
    case Reaction::Crash: return OnCrash;
    case Reaction::Note: return OnNote;
    case Reaction::Suspend: return OnSuspend;
  }
  return OnEnd;
}

}  // namespace

void React(std::span<const int> numbers, Reaction reaction) {
  struct sigaction action {};
  action.sa_handler = HandlerOf(reaction);
  action.sa_mask = SignalSet(kEndingSignals);
  // The handlers also hold off SIGTTOU: when the shell has already taken
  // the terminal back, the terminal is still put right instead of this
  // process stopping half-way.
  sigaddset(&action.sa_mask, SIGTTOU);
  action.sa_flags = 0;  // no SA_RESTART: a signal cuts a wait short
  for (int number : numbers) {
    Entry& entry = EntryOf(number);
    struct sigaction now {};
    sigaction(number, nullptr, &now);
    const bool ends = reaction == Reaction::End || reaction == Reaction::Suspend;
    if (!entry.ours && now.sa_handler == SIG_IGN && ends) continue;
    sigaction(number, &action, entry.ours ? nullptr : &entry.before);
    entry.ours = true;
  }
}

void ReactAsBefore(std::span<const int> numbers) {
  for (int number : numbers) {
    Entry& entry = EntryOf(number);
    if (!entry.ours) continue;
    sigaction(number, &entry.before, nullptr);
    entry.ours = false;
  }
}

void CleanUpOnTerminate() { terminateBefore = std::set_terminate(OnTerminate); }

void TerminateAsBefore() { std::set_terminate(terminateBefore); }

bool TakeSignal(int number) {
  const bool taken = noted[static_cast<std::size_t>(number)].exchange(false);
  if (taken && number == SIGTSTP) noted[SIGCONT].store(false);
  return taken;
}

void FailWritesInsteadOfSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

int OpenWakePipe() {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  wakeWrite.store(pipeEnds[1]);
  return pipeEnds[0];
}

void WakeTheWait() {
  const int saved = errno;
  if (const int writeEnd = wakeWrite.load(); writeEnd >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = write(writeEnd, &byte, 1);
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
  const int writeEnd = wakeWrite.exchange(-1);
  if (writeEnd >= 0) close(writeEnd);
  if (readEnd >= 0) close(readEnd);
}

EndSignalsHeld::EndSignalsHeld() : SignalsHeld(SignalSet(kEndingSignals)) {}

}  // namespace sprintova::process
