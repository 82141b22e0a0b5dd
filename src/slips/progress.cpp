/*
 * Keeps one progress line that is redrawn in place through the caller's draw function. Update
 * holds back until the quiet start and the redraw interval have passed, then sends what
 * ProgressLine formats; Finish erases it. No clock is read here: the times come from the caller.
 */
#include "slips/progress.hpp"

#include <cmath>
#include <cstdio>

namespace sprintova::slips {

namespace {

constexpr int kBarCells = 20;
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

// Minutes run on past 59: 3700 seconds give "61:40".
std::string Clock(long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

// `done` must not exceed `total`, or the unsigned difference below wraps. For 8000 of 20000 rows
// the share 0.4 fills 8 cells; at 4012 rows/s the other 12000 take 2.99 s, shown as "0:03".
std::string ProgressLine(std::size_t done, std::size_t total, ProgressClock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  const double share = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  const int filled = static_cast<int>(share * kBarCells);
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarCells - filled), ' ') + "]";
  char counts[96];
  std::snprintf(counts, sizeof counts, " %6zu/%zu rows", done, total);
  line += counts;
  // Without a row done or time elapsed there is no rate to divide by.
  if (done == 0 || seconds <= 0) return line;
  const double rate = static_cast<double>(done) / seconds;
  const double left = static_cast<double>(total - done) / rate;
  std::snprintf(counts, sizeof counts, "  %6.0f rows/s  ", rate);
  line += counts;
  // Rounded up: "0:00 left" only when nothing is left.
  line += Clock(static_cast<long long>(std::ceil(left))) + " left";
  return line;
}

ProgressMeter::ProgressMeter(std::size_t total, bool shown, Draw draw,
                             ProgressClock::time_point start)
    : total_(total), shown_(shown), draw_(std::move(draw)), start_(start) {}

void ProgressMeter::Update(std::size_t done, ProgressClock::time_point now) {
  if (!shown_ || now - start_ < kQuietStart) return;
  if (drawn_ && now - lastDrawn_ < kRedrawInterval) return;
  // The erasure after the text clears what a longer earlier line left behind.
  draw_("\r" + ProgressLine(done, total_, now - start_) + "\x1b[K");
  drawn_ = true;
  lastDrawn_ = now;
}

void ProgressMeter::Finish() {
  if (drawn_) draw_("\r\x1b[K");
  // Lets the destructor's call after an explicit one draw nothing.
  drawn_ = false;
}

}  // namespace sprintova::slips
