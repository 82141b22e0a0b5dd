#pragma once
// The backend for a pipe, a script or a dumb terminal: keys are bytes of
// standard input, and each finished screen is written to standard output as
// 25 lines (trailing blanks removed) and a line holding only a form feed.

#include <string>

#include "console/backend.hpp"

namespace sprintova::terminal {

class HeadlessBackend final : public console::Backend {
 public:
  HeadlessBackend(int inputFd, int outputFd);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  void Show(const console::CellGrid&, console::CursorView) override {}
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

  int inputFd_;
  int outputFd_;
  int wakeRead_ = -1;    // a break wakes the wait through it
  std::string pending_;  // bytes read but not yet taken as keys
  bool ended_ = false;
  bool afterCarriageReturn_ = false;
};

// The text that the headless backend writes for one screen.
std::string ScreenText(const console::CellGrid& cells);

}  // namespace sprintova::terminal
