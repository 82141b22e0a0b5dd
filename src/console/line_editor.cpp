/*
 * Applies one key at a time to a line of text, its edit cursor and its insert mode. ApplyKey first
 * has Meaning translate the key text into an action, then drops insert mode if the key calls for
 * it, and only then carries the action out. The helpers that alter the line record the lowest
 * changed position in the result, while plain cursor moves leave it empty. Between keys the cursor
 * stays within 0..line.size() and the line within kMaxLineLength, and the helpers rely on both.
 */
#include "console/line_editor.hpp"

#include <algorithm>

#include "console/keys.hpp"

namespace sprintova::console {

namespace {

// What a key does, apart from how it arrived: Left, for one, is reached both from control byte 29
// and from the scan code of the cursor key.
enum class Action {
  Type,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  EraseToEnd,
  EraseLine,
  Tab,
  ToggleInsert,
  ToggleKeyHelp,
  Enter,
  Break,
  Bell,
  Ignore,
};

// The defaults describe a key that does nothing, which is what Meaning returns for a text it
// cannot place.
struct KeyMeaning {
  Action action = Action::Ignore;
  // Cursor and line-ending keys leave insert mode before they act.
  bool endsInsertMode = false;
  std::uint8_t byte = 0;  // for Action::Type
};

// The parameter is unsigned so that code page bytes 128..255 pass the first test and are typed
// like letters.
KeyMeaning OfByte(std::uint8_t c) {
  if (c >= 32) return {Action::Type, false, c};
  switch (c) {
    // These control codes have no editing action, so they enter the line as bytes of their own.
    case 1: case 4: case 15: case 16: case 17: case 19:
    case 22: case 23: case 24: case 25: case 26:
      return {Action::Type, false, c};
    case 2: return {Action::WordLeft, true};
    case 3: return {Action::Break, true};
    case 5: return {Action::EraseToEnd, true};
    case 6: return {Action::WordRight, true};
    case 7: return {Action::Bell, false};
    case 8: return {Action::Backspace, false};
    case 9: return {Action::Tab, false};
    // Line feed leaves the text and cursor alone, yet still ends insert mode.
    case 10: return {Action::Ignore, true};
    case 11: return {Action::Home, true};
    case 12: return {Action::Bell, false};
    case 13: return {Action::Enter, true};
    case 14: return {Action::End, true};
    // The flag has to stay false here. If insert mode were dropped first, the toggle would always
    // find it off and could never switch it off.
    case 18: return {Action::ToggleInsert, false};
    case 20:
      return {Action::ToggleKeyHelp, false};
    case 21: return {Action::EraseLine, true};
    case 27: return {Action::EraseLine, true};
    case 28: return {Action::Right, true};
    case 29: return {Action::Left, true};
    // 30 and 31 are the Ctrl forms of Up and Down, which the editor refuses.
    case 30: case 31: return {Action::Bell, false};
    default: return {Action::Ignore, false};
  }
}

// Function keys are passed over silently, whereas other scan codes without an action ring the
// bell.
KeyMeaning OfScanCode(std::uint8_t code) {
  if ((code >= scan::kF1 && code <= scan::kF10) || code == scan::kF11 || code == scan::kF12)
    return {Action::Ignore, false};
  switch (code) {
    case scan::kHome: return {Action::Home, true};
    case scan::kLeft: return {Action::Left, true};
    case scan::kRight: return {Action::Right, true};
    case scan::kEnd: return {Action::End, true};
    case scan::kIns: return {Action::ToggleInsert, false};
    case scan::kDel: return {Action::Delete, false};
    case scan::kCtrlLeft: return {Action::WordLeft, true};
    case scan::kCtrlRight: return {Action::WordRight, true};
    case scan::kCtrlEnd: return {Action::EraseToEnd, true};
    // Up, Down, PgUp, PgDn, Ctrl+Home, Ctrl+PgDn, Alt+letter and the rest.
    default: return {Action::Bell, false};
  }
}

// The length decides the reading. A lone 0 byte counts as a character and is ignored, and 0
// followed by 75 is cursor left; an empty or longer text has no meaning.
KeyMeaning Meaning(std::string_view key) {
  if (key.size() == 1) return OfByte(static_cast<std::uint8_t>(key[0]));
  if (key.size() == 2 && key[0] == '\0') return OfScanCode(static_cast<std::uint8_t>(key[1]));
  return {};
}

// Only ASCII letters and digits form words, so accented letters and underscores separate them.
bool IsWordByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Keeps the smallest position when one key changes several: a Tab typed at 5 reports 5, 6 and 7,
// and 5 remains.
void MarkChanged(EditResult& result, std::size_t position) {
  result.firstChanged =
      result.firstChanged ? std::min(*result.firstChanged, position) : position;
}

void TypeByte(LineEditor& editor, std::uint8_t byte, EditResult& result) {
  std::string& line = editor.line;
  bool grows = editor.insertMode || editor.editIndex == line.size();
  // Only growth is limited. In a full line of 255 bytes, overwriting position 10 still works,
  // while inserting there or appending rings the bell and changes nothing.
  if (grows && line.size() >= kMaxLineLength) {
    result.bell = true;
    return;
  }
  char c = static_cast<char>(byte);
  if (editor.insertMode)
    line.insert(line.begin() + static_cast<std::ptrdiff_t>(editor.editIndex), c);
  else if (editor.editIndex < line.size())
    line[editor.editIndex] = c;
  else
    line.push_back(c);
  MarkChanged(result, editor.editIndex);
  ++editor.editIndex;
}

// Needs a position inside the line. The bytes after it move left, so everything from there on
// counts as changed; the cursor is left to the caller.
void EraseAt(LineEditor& editor, std::size_t position, EditResult& result) {
  editor.line.erase(position, 1);
  MarkChanged(result, position);
}

// Skips separators to the left, then the word before them. In "ab, cd" index 6 leads to 4, and 4
// leads to 0.
std::size_t PreviousWordStart(const std::string& line, std::size_t index) {
  while (index > 0 && !IsWordByte(line[index - 1])) --index;
  while (index > 0 && IsWordByte(line[index - 1])) --index;
  return index;
}

// Leaves the current word, then the separators after it: in "ab, cd" index 0 leads to 4, and 4
// leads to 6, the line's end.
std::size_t NextWordStart(const std::string& line, std::size_t index) {
  while (index < line.size() && IsWordByte(line[index])) ++index;
  while (index < line.size() && !IsWordByte(line[index])) ++index;
  return index;
}

}  // namespace

EditResult ApplyKey(LineEditor& editor, std::string_view key) {
  KeyMeaning meaning = Meaning(key);
  if (meaning.endsInsertMode) editor.insertMode = false;
  EditResult result;
  std::string& line = editor.line;
  switch (meaning.action) {
    case Action::Type:
      TypeByte(editor, meaning.byte, result);
      break;
    case Action::Backspace:
      // The cursor steps back before the erase, so in "abc" at index 2 the b goes and the index is
      // 1. At the line's start the first byte is erased instead, as Delete would do.
      if (editor.editIndex > 0) {
        --editor.editIndex;
        EraseAt(editor, editor.editIndex, result);
      } else if (!line.empty()) {
        EraseAt(editor, 0, result);
      }
      break;
    case Action::Delete:
      if (editor.editIndex < line.size()) EraseAt(editor, editor.editIndex, result);
      break;
    case Action::Left:
      if (editor.editIndex > 0) --editor.editIndex;
      break;
    case Action::Right:
      // Past the last byte, Right extends the line with a blank, or rings the bell when the line
      // is full.
      if (editor.editIndex < line.size())
        ++editor.editIndex;
      else
        TypeByte(editor, ' ', result);
      break;
    case Action::Home:
      editor.editIndex = 0;
      break;
    case Action::End:
      editor.editIndex = line.size();
      break;
    case Action::WordLeft:
      editor.editIndex = PreviousWordStart(line, editor.editIndex);
      break;
    case Action::WordRight:
      editor.editIndex = NextWordStart(line, editor.editIndex);
      break;
    case Action::EraseToEnd:
      if (editor.editIndex < line.size()) {
        line.resize(editor.editIndex);
        MarkChanged(result, editor.editIndex);
      }
      break;
    case Action::EraseLine:
      // The test must come before clear(), or the erased text would never be reported and would
      // stay on the screen.
      if (!line.empty()) MarkChanged(result, 0);
      line.clear();
      editor.editIndex = 0;
      break;
    case Action::Tab:
      // The count is fixed before TypeByte moves the cursor: index 5 takes 3 blanks to reach 8,
      // and index 8 takes 8. In overwrite mode the blanks replace the bytes they pass over.
      for (std::size_t n = 8 - editor.editIndex % 8; n > 0; --n) TypeByte(editor, ' ', result);
      break;
    case Action::ToggleInsert:
      editor.insertMode = !editor.insertMode;
      break;
    case Action::ToggleKeyHelp:
      result.toggleKeyHelp = true;
      break;
    case Action::Enter:
      result.outcome = EditOutcome::Enter;
      break;
    case Action::Break:
      result.outcome = EditOutcome::Break;
      break;
    case Action::Bell:
      result.bell = true;
      break;
    case Action::Ignore:
      break;
  }
  return result;
}

}  // namespace sprintova::console
