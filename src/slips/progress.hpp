#pragma once
// The progress meter on standard error: rows done, rate and time left, for
// a log that takes more than about a second, and only on a terminal.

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

class ProgressMeter {
 public:
  using Draw = std::function<void(std::string_view)>;

  // Draws nothing at all unless `shown`; `draw` receives text to write as
  // it stands, carriage returns and erasures included.
  ProgressMeter(std::size_t total, bool shown, Draw draw, ProgressClock::time_point start);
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
  std::size_t total_;
  bool shown_;
  Draw draw_;
  ProgressClock::time_point start_;
  ProgressClock::time_point lastDrawn_{};
  bool drawn_ = false;
};

}  // namespace sprintova::slips
