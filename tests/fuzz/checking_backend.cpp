/*
 * Stands between the program and a queued test backend and audits the watched console as calls
 * pass through. The constructor queues the whole script before the program starts. Showing,
 * polling, clearing and ending each run CheckModel before anything else is done with the call, and
 * a broken rule leaves as an exception that unwinds through the program. Until a console is
 * watched, the model checks and the scroll count do nothing.
 */
#include "checking_backend.hpp"

#include <algorithm>

namespace sprintova::fuzz {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw CheckFailed{what}; }

}  // namespace

CheckingBackend::CheckingBackend(const Script& script, std::size_t pollLimit) : pollLimit_(pollLimit) {
  for (const Step& step : script) {
    switch (step.kind) {
      case Step::Kind::Key: keys_.Key(step.key); break;
      case Step::Kind::Break: keys_.Break(); break;
      case Step::Kind::TypedLater: keys_.TypedLater(); break;
    }
  }
}

void CheckingBackend::Show(const console::CellGrid& cells, console::CursorView cursor) {
  CheckModel("Show");
  if (cursor.row < 1 || cursor.row > console::kRows || cursor.column < 1 ||
      cursor.column > console::kColumns)
    Fail("Show: cursor shown at row " + std::to_string(cursor.row) + ", column " +
         std::to_string(cursor.column));
  keys_.Show(cells, cursor);
}

std::optional<KeyText> CheckingBackend::PollKey(std::chrono::milliseconds wait) {
  // Polls that bring no key count too, so a program still waiting after its script has run out is
  // stopped. With a limit of 100, the 101st poll fails.
  if (++polls_ > pollLimit_)
    Fail("no end after " + std::to_string(pollLimit_) + " polls for keys");
  CheckModel("PollKey");
  NoteEditorScrolls();
  std::optional<KeyText> key = keys_.PollKey(wait);
  if (key && !key->empty()) ++keysDelivered_;
  return key;
}

void CheckingBackend::ScreenCleared(const console::CellGrid& before) {
  CheckModel("ClearScreen");
  (void)before;  // the test backend would keep every screen; the fuzzer needs none
}

void CheckingBackend::ProgramEnding(const console::CellGrid& last, console::CursorView cursor) {
  CheckModel("end");
  keys_.ProgramEnding(last, cursor);
}

void CheckingBackend::NoteEditorScrolls() {
  if (!console_) return;
  // Scrolls since the last poll are put down to editing only if the cursor is visible now. The
  // seen count moves on either way, so scrolls made under a hidden cursor are not added later.
  if (console_->cursorShape() != console::CursorShape::Hidden)
    editorScrolls_ += console_->scrollCount() - scrollsSeen_;
  scrollsSeen_ = console_->scrollCount();
}

void CheckingBackend::CheckModel(const char* where) {
  if (!console_) return;
  const console::Console& c = *console_;
  auto state = [&] {
    return std::string(where) + ": cursor row " + std::to_string(c.cursorRow()) + ", column " +
           std::to_string(c.cursorColumn()) + ", colours " + std::to_string(c.foreground()) +
           " on " + std::to_string(c.background()) + ", attribute " +
           std::to_string(c.attribute());
  };
  if (c.cursorRow() < 1 || c.cursorRow() > console::kRows) Fail(state() + ": row out of range");
  // The column may stand one past the last; the shown cursor is then held at the last column, as
  // the check of the view below expects.
  if (c.cursorColumn() < 1 || c.cursorColumn() > console::kColumns + 1)
    Fail(state() + ": column out of range");
  if (c.foreground() < 0 || c.foreground() > 31 || c.background() < 0 || c.background() > 15)
    Fail(state() + ": colour out of range");
  // Foregrounds from 16 up set the 128 bit and only the background modulo 8 is kept: 17 on 9 gives
  // 128 + 16 + 1 = 145.
  int expected = (c.foreground() >= 16 ? 128 : 0) + 16 * (c.background() % 8) + c.foreground() % 16;
  if (c.attribute() != expected) Fail(state() + ": attribute does not match the colours");
  console::CursorView view = c.cursorView();
  if (view.row != c.cursorRow() ||
      view.column != std::min(c.cursorColumn(), static_cast<int>(console::kColumns)))
    Fail(state() + ": cursor view at row " + std::to_string(view.row) + ", column " +
         std::to_string(view.column));
}

}  // namespace sprintova::fuzz
