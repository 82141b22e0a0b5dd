#pragma once
// The backend for a pipe, a script or a dumb terminal: keys are bytes of
// standard input, and each finished screen is written to standard output as
// 25 lines (trailing blanks removed) and a line holding only a form feed.
//
// When the keys come from a terminal, a person reads the screens as they
// type: the screen is then also written before each wait for a key,
// whenever it changed since it was last written, and never twice in a row.
// A terminal left in its line mode sends nothing before Enter, and then
// the whole line: a wait for any key takes that line, Enter and all. Keys
// from a pipe or a file leave the output as scripts know it, each byte one
// key.
//
// A reader that has gone away ends the program quietly at its next wait, as
// the end of its keys would. Any other failure to write ends it the same
// way and is told by OutputFailure, as is a standard output closed at start
// (which is /dev/null by then, and takes every write).

#include <string>

#include "console/backend.hpp"

namespace sprintova::terminal {

enum class KeySource {
  File,           // a pipe or a file: each byte one key
  Terminal,       // a terminal that sends each key as it is typed
  TerminalLines,  // a terminal in its line mode: a line at a time, once Enter is pressed
};

// Where the keys on `fd` come from.
KeySource KeySourceOf(int fd);

class HeadlessBackend final : public console::Backend {
 public:
  HeadlessBackend(int inputFd, int outputFd, KeySource keys, bool outputClosed = false);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  void Show(const console::CellGrid& cells, console::CursorView cursor) override;
  std::optional<console::KeyText> PollKey(std::chrono::milliseconds wait) override;
  console::InputState Input() const override;
  bool TakeBreak() override;
  void FlushKeys() override;
  void AnyKeyTaken() override;
  void Bell() override {}
  void ScreenCleared(const console::CellGrid& before) override;
  void ProgramEnding(const console::CellGrid& last, console::CursorView cursor) override;
  std::optional<std::string> OutputFailure() const override { return outputFailure_; }
  std::optional<std::string> InputFailure() const override { return inputFailure_; }

 private:
  bool FillBuffer(std::chrono::milliseconds wait);
  void WriteScreen(const console::CellGrid& cells);
  void WriteFinishedScreen(const console::CellGrid& cells);
  void LoseOutput(std::optional<std::string> failure);
  bool KeysFromTerminal() const { return keys_ != KeySource::File; }

  int inputFd_;
  int outputFd_;
  KeySource keys_;
  bool outputClosed_;
  console::CellGrid written_{};  // the screen written last
  int wakeRead_ = -1;            // a break wakes the wait through it
  std::string pending_;          // bytes read but not yet taken as keys
  bool ended_ = false;
  bool afterCarriageReturn_ = false;
  bool lastKeyEndedLine_ = true;
  bool outputLost_ = false;  // nothing more is written
  std::optional<std::string> outputFailure_;
  std::optional<std::string> inputFailure_;
};

// The text that the headless backend writes for one screen: each cell as
// the UTF-8 of the glyph it shows.
std::string ScreenText(const console::CellGrid& cells);

}  // namespace sprintova::terminal
