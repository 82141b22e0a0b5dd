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

// Extended keys arrive as 0 followed by one of these PC scan codes.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
}  // namespace scan

// The key text of an extended key.
std::string ExtendedKey(std::uint8_t scanCode);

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
};

// Applies one key (one byte, or 0 and a scan code) to the editor.
EditResult ApplyKey(LineEditor& editor, std::string_view key);

}  // namespace sprintova::console
