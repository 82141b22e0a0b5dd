#pragma once
// A backend for tests: keys queued in advance, the shown cells and cursor
// kept for reading back. When the queue runs dry the input counts as ended,
// so a script that stops early ends the program instead of hanging.

#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "console/backend.hpp"

namespace sprintova::test_support {

using console::CellGrid;
using console::CursorView;
using console::InputState;
using console::KeyText;

class TestBackend final : public console::Backend {
 public:
  // Queues each byte of `bytes` as a one-byte key.
  void Type(std::string_view bytes);
  // Queues one key text (one byte, or 0 and a scan code).
  void Key(KeyText key);
  // Queues a Ctrl+Break at this point of the key stream.
  void Break();
  // Keys queued after this point survive the console's flushing of the
  // queue (as keys typed after a message would), so a test can answer the
  // final wait after a break or a fatal error.
  void TypedLater();

  void Show(const CellGrid& cells, CursorView cursor) override;
  std::optional<KeyText> PollKey(std::chrono::milliseconds wait) override;
  InputState Input() const override;
  bool TakeBreak() override;
  void FlushKeys() override;
  void Bell() override { ++bells; }
  void AnyKeyTaken() override { ++anyKeysTaken; }
  void ScreenCleared(const CellGrid& before) override;
  void ProgramEnding(const CellGrid& last, CursorView cursor) override;

  // Called with each queued key as it is taken: a test may throw from it to
  // stand for a fault deep inside the program.
  std::function<void(const KeyText&)> onKey;

  int bells = 0;
  int anyKeysTaken = 0;  // waits for any key that took their key
  int shows = 0;
  CellGrid shown{};
  CursorView shownCursor{};
  std::vector<CellGrid> clearedScreens;  // every non-blank screen before a clear
  bool ended = false;

 private:
  enum class Kind { Key, Break, Barrier };
  struct Event {
    Kind kind;
    KeyText key;
  };
  void DropBarriers();
  std::deque<Event> queue_;
  bool breakPending_ = false;
};

}  // namespace sprintova::test_support
