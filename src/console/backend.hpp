#pragma once
// The seam between the console and whatever shows its cells: a real terminal,
// a pipe, or a test. A backend never decides what is on the screen; it only
// shows the console's model and delivers keys.

#include <chrono>
#include <optional>
#include <string>

#include "console/keys.hpp"
#include "console/screen.hpp"

namespace sprintova::console {

enum class InputState { Open, Ended };

// A wait for a key with no time limit: only a key, a break, an event the
// backend handles or the end of the input ends it.
inline constexpr std::chrono::milliseconds kUntilKey{-1};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the model; called before every wait for a key. May diff against
  // what it showed last, but must end with the terminal equal to the model.
  virtual void Show(const CellGrid& cells, CursorView cursor) = 0;

  // The next queued key, waiting at most `wait` for one (kUntilKey: as long
  // as it takes). An empty result means no key arrived in time, or a break
  // or another event cut the wait short.
  virtual std::optional<KeyText> PollKey(std::chrono::milliseconds wait) = 0;

  // Open while keys may still come; Ended once the key source is exhausted
  // (end of a pipe, or a test's queue run dry).
  virtual InputState Input() const = 0;

  // True once, for each Ctrl+Break the keyboard source has seen.
  virtual bool TakeBreak() = 0;

  // Throws away every key typed so far.
  virtual void FlushKeys() = 0;

  // A wait for any key has taken its key. Where keys come a line at a time
  // (a terminal left in its line mode, which sends nothing before Enter),
  // the rest of that line goes with the key, so that its Enter answers
  // nothing else.
  virtual void AnyKeyTaken() {}

  virtual void Bell() = 0;

  // The short pause before the final "Hit any key" wait, so that a key
  // still held down does not end it at once.
  virtual void ShortPause() {}

  // Called just before the console clears a screen, and once when the
  // program ends, with the cells as they stand.
  virtual void ScreenCleared(const CellGrid& /*before*/) {}
  virtual void ProgramEnding(const CellGrid& /*last*/, CursorView /*cursor*/) {}

  // Why the screens could not be written, once a write has failed for any
  // reason but a reader that went away; the program then ends as at the end
  // of its keys, and says so.
  virtual std::optional<std::string> OutputFailure() const { return std::nullopt; }
  // Why the keys could not be read, once a read has failed: no end of the
  // keys, though the program ends as at one.
  virtual std::optional<std::string> InputFailure() const { return std::nullopt; }
};

}  // namespace sprintova::console
