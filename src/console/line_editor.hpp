#pragma once
// The line editor of a line input: the line being typed, the edit cursor in
// it and the insert mode, and what each key does to them. It knows nothing
// of the screen; each key reports where the line changed, so that whoever
// shows the line redraws only from there.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sprintova::console {

inline constexpr std::size_t kMaxLineLength = 255;

struct LineEditor {
  std::string line;            // at most kMaxLineLength bytes
  std::size_t editIndex = 0;   // 0..line.size()
  bool insertMode = false;
};

enum class EditOutcome { Editing, Enter, Break };

struct EditResult {
  EditOutcome outcome = EditOutcome::Editing;
  // The first position whose byte may differ from what was shown before the
  // key (bytes past a shortened line count as changed); empty when the line
  // is as it was.
  std::optional<std::size_t> firstChanged;
  bool bell = false;
  bool toggleKeyHelp = false;  // Ctrl+T: the key help on row 25 on or off
};

// Applies one key (one byte, or 0 and a scan code) to the editor.
EditResult ApplyKey(LineEditor& editor, std::string_view key);

}  // namespace sprintova::console
