/*
 * Plays a scripted queue of keys, breaks and barriers to the console and records what it shows.
 * PollKey and TakeBreak both consume the front of the queue, and breakPending_ carries a break
 * that PollKey met until TakeBreak reports it.
 */
#include "support/test_backend.hpp"

#include <utility>

namespace sprintova::test_support {

void TestBackend::Type(std::string_view bytes) {
  for (char c : bytes) queue_.push_back({Kind::Key, KeyText(1, c)});
}

void TestBackend::Key(KeyText key) { queue_.push_back({Kind::Key, std::move(key)}); }

void TestBackend::Break() { queue_.push_back({Kind::Break, {}}); }

void TestBackend::TypedLater() { queue_.push_back({Kind::Barrier, {}}); }

void TestBackend::Show(const CellGrid& cells, CursorView cursor) {
  ++shows;
  shown = cells;
  shownCursor = cursor;
}

void TestBackend::DropBarriers() {
  while (!queue_.empty() && queue_.front().kind == Kind::Barrier) queue_.pop_front();
}

// The wait is ignored, since nothing can arrive later than the script.
std::optional<KeyText> TestBackend::PollKey(std::chrono::milliseconds) {
  DropBarriers();
  if (queue_.empty()) return std::nullopt;
  Event event = std::move(queue_.front());
  queue_.pop_front();
  if (event.kind == Kind::Break) {
    breakPending_ = true;
    return std::nullopt;
  }
  // The key has already left the queue, so a throw from onKey does not bring it back.
  if (onKey) onKey(event.key);
  return event.key;
}

InputState TestBackend::Input() const {
  // A break not yet reported keeps the input open, even with the queue empty.
  return queue_.empty() && !breakPending_ ? InputState::Ended : InputState::Open;
}

bool TestBackend::TakeBreak() {
  DropBarriers();
  // Keys queued before a break must be polled first. A pending break is reported before another is
  // taken, so two are never merged here.
  if (!breakPending_ && !queue_.empty() && queue_.front().kind == Kind::Break) {
    queue_.pop_front();
    breakPending_ = true;
  }
  return std::exchange(breakPending_, false);
}

// Stops at the next barrier and leaves it there: the break sequence
// empties the queue twice, and both times the later keys must survive.
void TestBackend::FlushKeys() {
  while (!queue_.empty() && queue_.front().kind != Kind::Barrier) queue_.pop_front();
}

void TestBackend::ScreenCleared(const CellGrid& before) {
  if (!console::IsBlank(before)) clearedScreens.push_back(before);
}

void TestBackend::ProgramEnding(const CellGrid& last, CursorView cursor) {
  ended = true;
  shown = last;
  shownCursor = cursor;
}

}  // namespace sprintova::test_support
