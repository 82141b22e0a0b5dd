#pragma once
// The progress meter on standard error: rows done, rate and time left, for
// a log that takes more than about a second, and only on a terminal. Each
// drawing keeps to the terminal's width, so that it never wraps onto a new
// line, and on a terminal that takes no escape codes (TERM=dumb) it erases
// with blanks.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sprintova::slips {

using ProgressClock = std::chrono::steady_clock;

// One state of the meter, as drawn: a bar of 20 cells, the rows done of the
// total, the rate and the time left, e.g.
//   "[########            ]   8000/20000 rows   4012 rows/s   0:03 left"
std::string ProgressLine(std::size_t done, std::size_t total, ProgressClock::duration elapsed);

// The same in at most `most` characters: without the bar, then without the
// rate, then without the time left, and at last the counts cut.
std::string ProgressLine(std::size_t done, std::size_t total, ProgressClock::duration elapsed,
                         std::size_t most);

// The terminal the meter is drawn on.
struct MeterTerminal {
  // Its columns at the moment, asked at every drawing; 0 when not known,
  // taken as 80.
  std::function<std::size_t()> columns = [] { return std::size_t{0}; };
  bool escapes = true;  // erases to the line's end with ESC [ K
};

class ProgressMeter {
 public:
  using Draw = std::function<void(std::string_view)>;

  // Draws nothing at all unless `shown`; `draw` receives text to write as
  // it stands, carriage returns and erasures included.
  ProgressMeter(std::size_t total, bool shown, Draw draw, ProgressClock::time_point start,
                MeterTerminal terminal = {});
  ~ProgressMeter() { Finish(); }  // however the run ends
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

  // Redraws when the run has lasted a second and the last drawing is a
  // tenth of a second old.
  void Update(std::size_t done, ProgressClock::time_point now);
  // Erases the meter, if it was drawn, so that what follows starts on a
  // clean line.
  void Finish();

 private:
  std::size_t MostColumns() const;
  // What erases the meter as drawn, in the way its terminal takes.
  std::string Erasure() const;

  std::size_t total_;
  bool shown_;
  Draw draw_;
  MeterTerminal terminal_;
  ProgressClock::time_point start_;
  std::size_t drawnLength_ = 0;  // of the longest drawing, for blanks to erase it
  std::size_t lastLength_ = 0;   // of the last drawing, which a narrower terminal wraps
  ProgressClock::time_point lastDrawn_{};
  bool drawn_ = false;
};

}  // namespace sprintova::slips
