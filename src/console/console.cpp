#include "console/console.hpp"

#include <algorithm>
#include <cstdio>

namespace sprintova::console {

namespace {

std::uint8_t AttributeOf(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground >= 16 ? 128 : 0) + 16 * (background % 8) +
                                   foreground % 16);
}

}  // namespace

std::string_view FatalMessage(FatalCode code) {
  switch (code) {
    case FatalCode::IllegalFunctionCall: return "Illegal function call";
    case FatalCode::Overflow: return "Overflow";
    case FatalCode::SubscriptOutOfRange: return "Subscript out of range";
    case FatalCode::DivisionByZero: return "Division by zero";
    case FatalCode::OutOfStringSpace: return "Out of string space";
  }
  return "Unprintable error";
}

bool IsBlank(const CellGrid& cells) {
  for (const CellRow& row : cells)
    for (const Cell& cell : row)
      if (cell.ch != ' ') return false;
  return true;
}

Console::Console(Backend& backend) : backend_(backend) {
  for (CellRow& row : cells_) row.fill(Cell{' ', attribute_});
}

CursorView Console::cursorView() const {
  return {cursorRow_, cursorColumn_ > kColumns ? kColumns : cursorColumn_, cursorShape_};
}

void Console::PutChar(std::uint8_t c) {
  if (c == '\r') {
    NewLine();
    return;
  }
  if (cursorColumn_ > kColumns) NewLine();
  cells_[cursorRow_ - 1][cursorColumn_ - 1] = Cell{c, attribute_};
  ++cursorColumn_;
}

void Console::ScrollTextView() {
  for (int row = 1; row < kTextViewRows; ++row) cells_[row - 1] = cells_[row];
  cells_[kTextViewRows - 1].fill(Cell{' ', attribute_});
  ++scrollCount_;
}

void Console::NewLine() {
  cursorColumn_ = 1;
  if (cursorRow_ >= kTextViewRows) {
    ScrollTextView();
    cursorRow_ = kTextViewRows;
  } else {
    ++cursorRow_;
  }
}

void Console::FitItem(int length) {
  int room = kColumns + 1 - cursorColumn_;
  if (length > room && cursorColumn_ != 1) NewLine();
}

void Console::PrintText(std::string_view text) {
  FitItem(static_cast<int>(text.size()));
  for (char c : text) PutChar(static_cast<std::uint8_t>(c));
}

void Console::PrintLine(std::string_view text) {
  PrintText(text);
  NewLine();
}

void Console::ClearScreen() {
  backend_.ScreenCleared(cells_);
  // One blank row, copied down: a clear comes several times a cycle.
  cells_[0].fill(Cell{' ', attribute_});
  for (std::size_t row = 1; row < cells_.size(); ++row) cells_[row] = cells_[0];
  cursorRow_ = 1;
  cursorColumn_ = 1;
  keyHelpShown_ = false;
}

void Console::MoveCursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns)
    FatalError(FatalCode::IllegalFunctionCall, position::kMoveCursor);
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Console::PlaceCursor(int row, int column) {
  cursorRow_ = row < 1 ? 1 : row > kRows ? kRows : row;
  cursorColumn_ = column < 1 ? 1 : column > kColumns + 1 ? kColumns + 1 : column;
}

void Console::SetColour(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
    FatalError(FatalCode::IllegalFunctionCall, position::kSetColour);
  foreground_ = foreground;
  background_ = background;
  attribute_ = AttributeOf(foreground, background);
}

Text Console::Blanks(int count) {
  if (count < 0) FatalError(FatalCode::IllegalFunctionCall, position::kBlanks);
  return Text(static_cast<std::size_t>(count), ' ');
}

void Console::SetCursorShape(CursorShape shape) { cursorShape_ = shape; }

void Console::Bell() { backend_.Bell(); }

KeyText Console::PollKey() {
  std::optional<KeyText> key = backend_.PollKey(std::chrono::milliseconds{0});
  return key ? *key : KeyText{};
}

bool Console::TakeBreak() { return backend_.TakeBreak(); }

void Console::CheckBreak() {
  if (TakeBreak()) RunBreak();
}

// Shows the model, then blocks in the backend until a key arrives or a break
// cuts the wait short; the backend wakes the wait for a break, so nothing
// needs to look for one while nobody types. A wait with the key source
// exhausted ends the program normally.
KeyText Console::BlockForKey() {
  if (backend_.Input() == InputState::Ended) EndProgram();
  backend_.Show(cells_, cursorView());
  std::optional<KeyText> key = backend_.PollKey(kUntilKey);
  return key ? *key : KeyText{};
}

void Console::WaitForAnyKey() {
  for (;;) {
    CheckBreak();
    if (!PollKey().empty() || !BlockForKey().empty()) break;
  }
  backend_.AnyKeyTaken();
}

KeyText Console::WaitForEditorKey() {
  for (;;) {
    if (TakeBreak()) return KeyText(1, '\x03');
    KeyText key = PollKey();
    if (key.empty()) key = BlockForKey();
    if (!key.empty()) return key;
  }
}

// "*Break*" goes out character by character, with no item fit: near the end
// of a row it wraps like any other output rather than moving to a fresh row.
void Console::RunBreak() {
  backend_.FlushKeys();
  for (char c : std::string_view("*Break*")) PutChar(static_cast<std::uint8_t>(c));
  FinalWait();
}

// The report is made without taking memory, since running out of it is one
// of the errors it reports.
void Console::FatalError(FatalCode code, std::uint32_t codePosition) {
  const std::string_view message = FatalMessage(code);
  char report[128];
  const int length = std::snprintf(report, sizeof report, "%.*s%s%s%s%s%s%s%04X:%04X",
                                   static_cast<int>(message.size()), message.data(), " in ",
                                   "line ", "No line number in ", "module ", "MIRQUADE",
                                   " at address ", codePosition >> 16, codePosition & 0xFFFFu);
  NewLine();
  PrintText(std::string_view(report, static_cast<std::size_t>(std::max(length, 0))));
  NewLine();
  FinalWait();
}

// Shared by a break and a fatal error: only a key pressed after the message
// ends the program. With the key source exhausted it ends at once.
void Console::FinalWait() {
  NewLine();
  PrintText("Hit any key to return to system");
  cursorShape_ = CursorShape::Hidden;
  backend_.Show(cells_, cursorView());
  backend_.ShortPause();
  backend_.FlushKeys();
  while (backend_.Input() == InputState::Open) {
    if (backend_.TakeBreak()) break;  // Ctrl+Break is a key press too
    std::optional<KeyText> key = backend_.PollKey(kUntilKey);
    if (key && !key->empty()) break;
  }
  NewLine();
  Finish(0);
}

void Console::EndProgram() { Finish(0); }

void Console::Finish(int status) {
  cursorShape_ = CursorShape::Hidden;
  backend_.ProgramEnding(cells_, cursorView());
  throw ProgramEnd{status};
}

bool TextEquals(std::string_view a, std::string_view b) { return a == b; }

Text UpperCase(std::string_view text) {
  Text upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace sprintova::console
