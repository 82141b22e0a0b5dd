#include "slips/answer/progress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "process/end_registry.hpp"

namespace sprintova::slips {

namespace {

constexpr int kBarCells = 20;
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr std::size_t kAssumedColumns = 80;

std::string Clock(long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

// The parts of one state of the meter.
struct ProgressParts {
  std::string bar, counts, rate, left;  // rate and left empty before a row is done
};

ProgressParts PartsOf(std::size_t done, std::size_t total, ProgressClock::duration elapsed) {
  ProgressParts parts;
  const double seconds = std::chrono::duration<double>(elapsed).count();
  const double share = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  const int filled = static_cast<int>(share * kBarCells);
  parts.bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
              std::string(static_cast<std::size_t>(kBarCells - filled), ' ') + "]";
  char text[96];
  std::snprintf(text, sizeof text, "%6zu/%zu rows", done, total);
  parts.counts = text;
  if (done == 0 || seconds <= 0) return parts;
  const double rate = static_cast<double>(done) / seconds;
  const double left = static_cast<double>(total - done) / rate;
  std::snprintf(text, sizeof text, "%6.0f rows/s", rate);
  parts.rate = text;
  // Rounded up: "0:00 left" only when nothing is left.
  parts.left = Clock(static_cast<long long>(std::ceil(left))) + " left";
  return parts;
}

// The line as drawn where the terminal is wide enough for all of it.
std::string WholeLine(const ProgressParts& parts) {
  std::string line = parts.bar + " " + parts.counts;
  if (!parts.rate.empty()) line += "  " + parts.rate + "  " + parts.left;
  return line;
}

// What erases the lines above the cursor that a drawing of `drawn`
// characters now takes on a terminal of `columns`, and leaves the cursor on
// the first of them: a terminal that has narrowed since (tmux, VTE, kitty)
// wraps the drawing again, the cursor on its last line, and a carriage
// return alone would leave the rest of it above.
std::string UpOverWrapped(std::size_t drawn, std::size_t columns) {
  std::string text;
  for (std::size_t lines = columns == 0 ? 1 : (drawn + columns - 1) / columns; lines > 1; --lines)
    text += "\r\x1b[K\x1b[A";
  return text;
}

std::string WithoutLeadingBlanks(const std::string& text) {
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace

std::string ProgressLine(std::size_t done, std::size_t total, ProgressClock::duration elapsed) {
  return WholeLine(PartsOf(done, total, elapsed));
}

std::string ProgressLine(std::size_t done, std::size_t total, ProgressClock::duration elapsed,
                         std::size_t most) {
  const ProgressParts parts = PartsOf(done, total, elapsed);
  std::string line = WholeLine(parts);
  if (line.size() <= most) return line;
  const std::string counts = WithoutLeadingBlanks(parts.counts);
  const std::string rate = WithoutLeadingBlanks(parts.rate);
  for (const std::string& shorter :
       {parts.rate.empty() ? counts : counts + "  " + rate + "  " + parts.left,
        parts.left.empty() ? counts : counts + "  " + parts.left, counts})
    if (shorter.size() <= most) return shorter;
  return counts.substr(0, most);
}

ProgressMeter::ProgressMeter(std::size_t total, bool shown, Draw draw,
                             ProgressClock::time_point start, MeterTerminal terminal)
    : total_(total),
      shown_(shown),
      draw_(std::move(draw)),
      terminal_(std::move(terminal)),
      start_(start) {}

std::size_t ProgressMeter::MostColumns() const {
  // One column short of the width: a line that fills the last column would
  // leave some terminals waiting to wrap, and the next carriage return on
  // the line below.
  const std::size_t columns = terminal_.columns();
  return (columns == 0 ? kAssumedColumns : columns) - 1;
}

void ProgressMeter::Update(std::size_t done, ProgressClock::time_point now) {
  if (!shown_ || now - start_ < kQuietStart) return;
  if (drawn_ && now - lastDrawn_ < kRedrawInterval) return;
  const std::size_t most = MostColumns();
  const std::string line = ProgressLine(done, total_, now - start_, most);
  std::string text;
  if (terminal_.escapes) {
    text = UpOverWrapped(lastLength_, most + 1) + "\r" + line + "\x1b[K";
  } else {
    const std::size_t blanks = drawnLength_ > line.size() ? drawnLength_ - line.size() : 0;
    text = "\r" + line + std::string(std::min(blanks, most - line.size()), ' ');
  }
  drawnLength_ = std::max(drawnLength_, line.size());
  lastLength_ = line.size();
  // Before the line shows: a signal that ends the run from then on erases
  // it too.
  process::SetLastText(process::LastText::MeterErasure, Erasure());
  draw_(text);
  drawn_ = true;
  lastDrawn_ = now;
}

std::string ProgressMeter::Erasure() const {
  return terminal_.escapes ? "\r\x1b[K"
                           : "\r" + std::string(std::min(drawnLength_, MostColumns()), ' ') + "\r";
}

void ProgressMeter::Finish() {
  if (drawn_) {
    draw_((terminal_.escapes ? UpOverWrapped(lastLength_, MostColumns() + 1) : "") + Erasure());
    process::SetLastText(process::LastText::MeterErasure, "");
  }
  drawn_ = false;
  drawnLength_ = 0;
  lastLength_ = 0;
}

}  // namespace sprintova::slips
