#pragma once
// The backend for a pipe, a script or a dumb terminal: keys are bytes of
// standard input, and each finished screen is written to standard output as
// 25 lines (trailing blanks removed) and a line holding only a form feed.

#include <string>

#include "console/backend.hpp"

namespace sprintova::console {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(int inputFd, int outputFd);

  void Show(const CellGrid&, CursorView) override {}
  std::optional<KeyText> PollKey(std::chrono::milliseconds wait) override;
  InputState Input() const override;
  bool TakeBreak() override;
  void FlushKeys() override;
  void Bell() override {}
  void ScreenCleared(const CellGrid& before) override;
  void ProgramEnding(const CellGrid& last, CursorView cursor) override;

 private:
  bool FillBuffer(std::chrono::milliseconds wait);
  void WriteScreen(const CellGrid& cells);

  int inputFd_;
  int outputFd_;
  std::string pending_;  // bytes read but not yet taken as keys
  bool ended_ = false;
  bool afterCarriageReturn_ = false;
};

// The text that the headless backend writes for one screen.
std::string ScreenText(const CellGrid& cells);

}  // namespace sprintova::console
