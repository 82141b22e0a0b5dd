#pragma once
// A backend that forwards to a TestBackend queued with a script's steps and
// checks the console's model every time the console shows it, polls a key,
// clears the screen or ends: the cursor in range, the colours in range and
// matching the attribute, the shown cursor where the model puts it. A
// broken check, or more than `pollLimit` polls for keys, throws CheckFailed
// out of the program.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/backend.hpp"
#include "console/console.hpp"
#include "support/test_backend.hpp"
#include "key_script.hpp"

namespace sprintova::fuzz {

struct CheckFailed {
  std::string what;
};

class CheckingBackend final : public console::Backend {
 public:
  CheckingBackend(const Script& script, std::size_t pollLimit);

  // The console whose model is checked; until it is set, nothing is.
  void Watch(const console::Console& watched) { console_ = &watched; }

  void Show(const console::CellGrid& cells, console::CursorView cursor) override;
  std::optional<KeyText> PollKey(std::chrono::milliseconds wait) override;
  console::InputState Input() const override { return keys_.Input(); }
  bool TakeBreak() override { return keys_.TakeBreak(); }
  void FlushKeys() override { keys_.FlushKeys(); }
  void Bell() override { keys_.Bell(); }
  void ShortPause() override {}
  void ScreenCleared(const console::CellGrid& before) override;
  void ProgramEnding(const console::CellGrid& last, console::CursorView cursor) override;

  bool ended() const { return keys_.ended; }
  std::size_t keysDelivered() const { return keysDelivered_; }
  // How often a line being edited scrolled the text view, for --stats.
  std::uint64_t editorScrolls() const { return editorScrolls_; }

 private:
  void NoteEditorScrolls();
  void CheckModel(const char* where);

  test_support::TestBackend keys_;
  const console::Console* console_ = nullptr;
  std::size_t pollLimit_;
  std::size_t polls_ = 0;
  std::size_t keysDelivered_ = 0;
  std::uint64_t editorScrolls_ = 0;
  std::uint64_t scrollsSeen_ = 0;
};

}  // namespace sprintova::fuzz
