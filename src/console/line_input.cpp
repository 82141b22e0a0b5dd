#include "console/line_input.hpp"

#include <algorithm>
#include <utility>

#include "console/input_parse.hpp"
#include "console/key_help.hpp"
#include "console/line_editor.hpp"

namespace sprintova::console {

namespace {

// Where the input began, as the console's cursor stood after the marker
// (column 81 when the marker ended in column 80). The line is drawn with
// PutChar from there, so it may wrap and scroll; the scroll count tells how
// far the starting row has moved up since.
struct Origin {
  int row;
  int column;
  std::uint64_t scrolls;
};

struct Place {
  int row;
  int column;
};

int OriginRow(const Console& console, const Origin& origin) {
  return origin.row - static_cast<int>(console.scrollCount() - origin.scrolls);
}

// The cell that holds (or will hold) byte `index` of the line.
Place CellOf(const Console& console, const Origin& origin, std::size_t index) {
  int offset = origin.column - 1 + static_cast<int>(index);
  return {OriginRow(console, origin) + offset / kColumns, offset % kColumns + 1};
}

// Where PutChar stands just before it writes byte `index`: right after the
// byte before it, which after column 80 is the pending wrap in column 81.
Place WritePlaceOf(const Console& console, const Origin& origin, std::size_t index) {
  if (index == 0) return {OriginRow(console, origin), origin.column};
  Place previous = CellOf(console, origin, index - 1);
  return {previous.row, previous.column + 1};
}

// Draws positions from..to-1 of the shown line; those past the end of the
// line are blanked.
void Redraw(Console& console, const Origin& origin, const Text& line, std::size_t from,
            std::size_t to) {
  Place start = WritePlaceOf(console, origin, from);
  console.PlaceCursor(start.row, start.column);
  for (std::size_t i = from; i < to; ++i)
    console.PutChar(i < line.size() ? static_cast<std::uint8_t>(line[i]) : ' ');
}

// The edit cursor stands on the cell of byte editIndex. At the end of a line
// that fills its last row to column 80 there is no such cell yet: the cursor
// then waits in the pending wrap, as the console's own output would, so that
// the line end after Enter is a single row advance.
void PlaceEditCursor(Console& console, const Origin& origin, const LineEditor& editor) {
  if (editor.editIndex == editor.line.size()) {
    Place end = WritePlaceOf(console, origin, editor.editIndex);
    console.PlaceCursor(end.row, end.column);
    return;
  }
  Place cell = CellOf(console, origin, editor.editIndex);
  console.PlaceCursor(cell.row, cell.column);
}

CursorShape ShapeFor(const LineEditor& editor) {
  return editor.insertMode ? CursorShape::Insert : CursorShape::Overwrite;
}

template <typename Result, typename Variable>
void ReadField(Console& console, Variable& variable, Result (*parse)(std::string_view)) {
  for (;;) {
    console.PutChar('?');
    console.PutChar(' ');
    Text line = EditLine(console);
    console.NewLine();
    Result parsed = parse(line);
    if (parsed.ok()) {
      variable = std::move(parsed.value);
      return;
    }
    std::string_view message = FailureMessage(parsed.failure);
    if (!message.empty()) {
      console.NewLine();
      console.PrintText(message);
    }
    console.NewLine();
    console.PrintText("Redo from start");
    console.NewLine();
  }
}

}  // namespace

Text EditLine(Console& console) {
  const Origin origin{console.cursorRow(), console.cursorColumn(), console.scrollCount()};
  LineEditor editor;
  std::size_t shownLength = 0;
  PlaceEditCursor(console, origin, editor);
  console.SetCursorShape(ShapeFor(editor));
  for (;;) {
    KeyText key = console.WaitForEditorKey();
    EditResult result = ApplyKey(editor, key);
    if (result.bell) console.Bell();
    if (result.toggleKeyHelp) ToggleKeyHelp(console);
    if (result.firstChanged) {
      Redraw(console, origin, editor.line, *result.firstChanged,
             std::max(shownLength, editor.line.size()));
      shownLength = editor.line.size();
    }
    switch (result.outcome) {
      case EditOutcome::Break: {
        Place end = WritePlaceOf(console, origin, shownLength);
        console.PlaceCursor(end.row, end.column);
        console.RunBreak();
      }
      case EditOutcome::Enter:
        PlaceEditCursor(console, origin, editor);
        console.SetCursorShape(CursorShape::Hidden);
        return editor.line;
      case EditOutcome::Editing:
        PlaceEditCursor(console, origin, editor);
        console.SetCursorShape(ShapeFor(editor));
        break;
    }
  }
}

void ReadInteger(Console& console, std::int16_t& variable) {
  ReadField(console, variable, &ParseInteger);
}

void ReadSingle(Console& console, float& variable) { ReadField(console, variable, &ParseSingle); }

void ReadText(Console& console, Text& variable) { ReadField(console, variable, &ParseText); }

}  // namespace sprintova::console
