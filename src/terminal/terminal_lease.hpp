#pragma once
// The terminal taken over from the shell and handed back, in the one order
// that is safe whatever signal comes meanwhile:
//
//   TerminalLease()   the modes saved; the handlers installed before curses
//                     starts, so that it leaves these signals alone
//   Open()            once curses has started: the wake pipe, the texts a
//                     handler writes, and from here on a handler hands the
//                     terminal back
//   HandBack()        by the program, unless a handler has done it: curses
//                     ended, the cursor's shape and the last screen
//                     written, the modes put back
//   ~TerminalLease()  the handlers that were there before, the pipe closed
//
// SIGTERM, SIGHUP and SIGQUIT end the program as they would without it,
// once the terminal is handed back; so do crashes. Ctrl+C is the break
// (TakeBreak), Ctrl+Z a suspend; a continue and a resize are taken by the
// program thread (TakeReturnFromShell, TakeContinue, TakeResize).

#include <functional>
#include <string>
#include <string_view>

namespace sprintova::terminal {

class TerminalLease {
 public:
  TerminalLease();
  ~TerminalLease();
  TerminalLease(const TerminalLease&) = delete;
  TerminalLease& operator=(const TerminalLease&) = delete;

  // `leave`: what leaving the terminal writes, as endwin would (sgr0,
  // cnorm, rmkx, rmcup). `shapeReset`: the cursor's shape given back,
  // written only once the shape was changed (CursorShapeChanged).
  void Open(std::string_view leave, std::string_view shapeReset);
  // The wake pipe's read end, -1 if there is none.
  int WakeRead() const { return wakeRead_; }

  void CursorShapeChanged();
  // The last screen as it is to stay on the normal screen once the
  // terminal is handed back, written after the leave sequence.
  void SetFinalScreen(std::string_view bytes);

  // `endCurses` leaves curses (endwin); `finalScreen` is then written and
  // the modes put back. Nothing, if a handler has handed the terminal back.
  void HandBack(const std::function<void()>& endCurses, std::string_view finalScreen);

 private:
  bool opened_ = false;
  int wakeRead_ = -1;
  std::string shapeReset_;
};

bool TakeBreak();
bool TakeReturnFromShell();
bool TakeContinue();
bool TakeResize();

// Writes all of `bytes` to standard output unless it has gone away: a
// terminal that has gone takes nothing more, and there is nobody left to
// tell. Async-signal-safe.
void WriteToTerminal(std::string_view bytes);

}  // namespace sprintova::terminal
