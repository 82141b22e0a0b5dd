#pragma once
// The backend for a pipe, a script or a dumb terminal: keys are bytes of
// standard input, and each finished screen is written to standard output as
// 25 lines (trailing blanks removed) and a line holding only a form feed.
//
// When the keys come from a terminal, a person reads the screens as they
// type: the screen is then also written before each wait for a key,
// whenever it changed since it was last written, and never twice in a row.
// Keys from a pipe or a file leave the output as scripts know it.

#include <string>

#include "console/backend.hpp"

namespace sprintova::terminal {

class HeadlessBackend final : public console::Backend {
 public:
  HeadlessBackend(int inputFd, int outputFd, bool keysFromTerminal);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  void Show(const console::CellGrid& cells, console::CursorView cursor) override;
  std::optional<console::KeyText> PollKey(std::chrono::milliseconds wait) override;
  console::InputState Input() const override;
  bool TakeBreak() override;
  void FlushKeys() override;
  void Bell() override {}
  void ScreenCleared(const console::CellGrid& before) override;
  void ProgramEnding(const console::CellGrid& last, console::CursorView cursor) override;

 private:
  bool FillBuffer(std::chrono::milliseconds wait);
  void WriteScreen(const console::CellGrid& cells);
  void WriteFinishedScreen(const console::CellGrid& cells);

  int inputFd_;
  int outputFd_;
  bool keysFromTerminal_;
  console::CellGrid written_{};  // the screen written last
  int wakeRead_ = -1;    // a break wakes the wait through it
  std::string pending_;  // bytes read but not yet taken as keys
  bool ended_ = false;
  bool afterCarriageReturn_ = false;
};

// The text that the headless backend writes for one screen.
std::string ScreenText(const console::CellGrid& cells);

}  // namespace sprintova::terminal
