#include "plot/page_layout.hpp"

#include <algorithm>
#include <cstdio>

namespace sprintova::plot {

namespace {

// Room for the title above, the tick labels and axis titles to the left and
// below, and the gap between the panels.
constexpr double kTitleHeight = 40;
constexpr double kLeftMargin = 70;
constexpr double kRightMargin = 20;
constexpr double kBottomMargin = 45;
constexpr double kPanelGap = 24;
// Labels are set to the right of their symbol unless that runs past the
// panel: about this many pixels a character.
constexpr double kCharacterWidth = 7;
constexpr double kLabelDrop = 16;

double Highest(const std::vector<PlotPoint>& points, double start) {
  for (const PlotPoint& p : points) start = std::max(start, p.value);
  return start;
}

std::string MarkLabel(const PassedMark& mark) {
  char time[32];
  std::snprintf(time, sizeof time, "%.3f s", mark.time);
  return std::string(mark.name) + " " + time;
}

void Place(PictureLayout& layout, const Panel& panel, SymbolKind kind, double time, double value,
           std::string label = {}) {
  Symbol symbol{kind, panel.X(time), panel.Y(value), std::move(label), false, false};
  const double labelEnd =
      symbol.x + 10 + kCharacterWidth * static_cast<double>(symbol.label.size());
  symbol.labelLeft = labelEnd > panel.box.left + panel.box.width;
  symbol.labelAbove = symbol.labelLeft || symbol.y + kLabelDrop > panel.box.top + panel.box.height;
  layout.symbols.push_back(std::move(symbol));
}

}  // namespace

double Panel::X(double t) const {
  return box.left + (t - time.low) / (time.high - time.low) * box.width;
}

double Panel::Y(double v) const {
  return box.top + box.height - (v - value.low) / (value.high - value.low) * box.height;
}

PictureLayout LayOut(const RunPicture& picture, double width, double height) {
  PictureLayout layout;
  layout.width = width;
  layout.height = height;
  const Axis time = RoundAxis(picture.endTime, 8, false);
  const double panelHeight = (height - kTitleHeight - kBottomMargin - kPanelGap) / 2;
  const double panelWidth = width - kLeftMargin - kRightMargin;

  double feet = Highest(picture.distance, 0);
  for (const PlotPoint& p : picture.measuredDistance) feet = std::max(feet, p.value);
  layout.distance = {{kLeftMargin, kTitleHeight, panelWidth, panelHeight},
                     time,
                     RoundAxis(feet, 5),
                     "Distance (ft)"};
  const double mph = Highest(picture.measuredSpeed, Highest(picture.speed, 0));
  layout.speed = {{kLeftMargin, kTitleHeight + panelHeight + kPanelGap, panelWidth, panelHeight},
                  time,
                  RoundAxis(mph, 5),
                  "Speed (mph)"};

  for (const PassedMark& mark : picture.marks) {
    Place(layout, layout.distance, SymbolKind::EstimatedMark, mark.time, mark.feet,
          MarkLabel(mark));
    Place(layout, layout.speed, SymbolKind::EstimatedMark, mark.time, mark.mph);
  }
  for (const PlotPoint& p : picture.entered)
    Place(layout, layout.distance, SymbolKind::EnteredPoint, p.time, p.value);
  for (const PlotPoint& p : picture.measuredDistance)
    Place(layout, layout.distance, SymbolKind::Measured, p.time, p.value);
  for (const PlotPoint& p : picture.measuredSpeed)
    Place(layout, layout.speed, SymbolKind::Measured, p.time, p.value);
  return layout;
}

}  // namespace sprintova::plot
