#pragma once
// The program's one console: the cell model, cursor and colours, character
// output with its wrapping and scrolling rules, key polling, the break check
// and the program's three ends. It draws every character into its own model;
// the backend only shows that model and delivers keys.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/backend.hpp"
#include "console/screen.hpp"

namespace sprintova::console {

using Text = std::string;

// The errors that end the program through FatalError; the number identifies
// the error inside the program and is never shown.
enum class FatalCode : int {
  IllegalFunctionCall = 5,
  Overflow = 6,
  SubscriptOutOfRange = 9,
  DivisionByZero = 11,
  OutOfStringSpace = 14,
};
std::string_view FatalMessage(FatalCode code);

// Code positions printed after " at address " in a fatal report: a stable
// value for each operation that can fail.
namespace position {
inline constexpr std::uint32_t kMoveCursor = 0x4D43'0001;
inline constexpr std::uint32_t kSetColour = 0x5343'0002;
inline constexpr std::uint32_t kBlanks = 0x424C'0003;
inline constexpr std::uint32_t kTemplate = 0x5446'0004;
inline constexpr std::uint32_t kOutOfMemory = 0x4F53'0005;
}  // namespace position

// Thrown once the console has carried out one of the program's ends; main
// catches it, lets the terminal be restored by unwinding, and exits with
// `status`.
struct ProgramEnd {
  int status = 0;
};

class Console {
 public:
  explicit Console(Backend& backend);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Operations of the dialogue and the report.
  void ClearScreen();
  void MoveCursor(int row, int column);  // 1..25, 1..80, else fatal
  void SetColour(int foreground, int background);  // 0..31, 0..15, else fatal
  void PrintText(std::string_view text);
  void PrintLine(std::string_view text);
  Text Blanks(int count);  // count < 0 is fatal
  KeyText PollKey();       // empty when no key is queued
  void CheckBreak();       // does not return after a break
  [[noreturn]] void EndProgram();
  [[noreturn]] void FatalError(FatalCode code, std::uint32_t codePosition);

  // Character output used by number printing and line input.
  void PutChar(std::uint8_t c);
  void NewLine();
  void FitItem(int length);

  // True once for each Ctrl+Break the keyboard has seen; the caller then runs
  // the break sequence. CheckBreak does both.
  bool TakeBreak();

  // Waits for one key and discards it, checking for a break on every pass.
  void WaitForAnyKey();
  // Waits for one key for the line editor. A break (requested or typed as
  // Ctrl+Break) comes back as the Ctrl+C key, which the editor treats alike.
  KeyText WaitForEditorKey();
  // The break sequence: "*Break*" at the cursor, then the final wait.
  [[noreturn]] void RunBreak();

  // Cursor placement for the line editor, which may park the cursor on a
  // pending wrap (column 81) and which shows the cursor while it runs.
  void PlaceCursor(int row, int column);
  void SetCursorShape(CursorShape shape);
  void Bell();

  // Whether row 25 holds the line editor's key help; a cleared screen has
  // blanked it.
  bool keyHelpShown() const { return keyHelpShown_; }
  void SetKeyHelpShown(bool shown) { keyHelpShown_ = shown; }

  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  std::uint8_t attribute() const { return attribute_; }
  CursorShape cursorShape() const { return cursorShape_; }
  const CellGrid& cells() const { return cells_; }
  const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  // Grows by one each time rows 1..24 scroll, so that a caller who drew from
  // a remembered row can tell how far that row has moved up.
  std::uint64_t scrollCount() const { return scrollCount_; }
  CursorView cursorView() const;

 private:
  void ScrollTextView();
  KeyText BlockForKey();
  [[noreturn]] void FinalWait();
  [[noreturn]] void Finish(int status);

  Backend& backend_;
  CellGrid cells_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  std::uint8_t attribute_ = 0x07;
  CursorShape cursorShape_ = CursorShape::Hidden;
  std::uint64_t scrollCount_ = 0;
  bool keyHelpShown_ = false;
};

// Texts are byte strings; the program's own are plain ASCII.
bool TextEquals(std::string_view a, std::string_view b);
Text UpperCase(std::string_view text);

}  // namespace sprintova::console
