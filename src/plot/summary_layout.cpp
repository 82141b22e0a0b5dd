#include "plot/summary_layout.hpp"

#include <algorithm>
#include <cmath>

namespace sprintova::plot {

namespace {

constexpr double kHeaderHeight = 22;  // a panel's header line, above it
constexpr double kPanelHeight = 96;
constexpr double kPanelGap = 12;

// Rows are whole: a step of at least one row, and room after the last.
Axis RowAxis(double rows) {
  Axis axis = RoundAxis(rows, 8, false);
  if (axis.step < 1) {
    axis.step = 1;
    axis.ticks.clear();
    for (double row = 0; row <= rows; ++row) axis.ticks.push_back(row);
  }
  axis.high = rows + 0.5;
  return axis;
}

// The least and the greatest error of every series in `unit`: the panels
// of one unit share a scale, so that 0.001 s looks as small beside 0.1 s
// as it is.
struct ErrorSpan {
  double least = 0, most = 0;
};
ErrorSpan SpanOf(const SummaryPicture& picture, Unit unit) {
  ErrorSpan span;
  for (const ErrorSeries& series : picture.series) {
    if (series.unit != unit) continue;
    for (const ErrorRange& range : series.ranges) {
      span.least = std::min(span.least, range.low);
      span.most = std::max(span.most, range.high);
    }
  }
  return span;
}

// From a round tick below the least error to one above the greatest, 0
// among them and never at an edge, so that the line of no error and the
// marks on it are always drawn whole; the ticks no finer than the labels
// write errors. The axis reaches a little beyond its outer ticks.
Axis ErrorAxis(ErrorSpan span, Unit unit) {
  const double least = span.least, most = span.most;
  const double step = std::max(RoundAxis(most - least, 4).step, std::pow(10.0, -Decimals(unit)));
  Axis axis{std::floor(least / step + 1e-9) * step, std::ceil(most / step - 1e-9) * step, step, {}};
  if (axis.low > -step / 2) axis.low = -step;
  if (axis.high < step / 2) axis.high = step;
  const auto steps = std::lround((axis.high - axis.low) / step);
  for (long k = 0; k <= steps; ++k) {
    const double tick = axis.low + static_cast<double>(k) * step;
    axis.ticks.push_back(std::fabs(tick) < step / 2 ? 0 : tick);
  }
  // A margin beyond the outer ticks, so that a mark on one is drawn whole.
  const double margin = (axis.high - axis.low) * 0.08;
  axis.low -= margin;
  axis.high += margin;
  return axis;
}

std::string Header(const ErrorSeries& series, double width, Advances advances) {
  std::string text = series.name + ": " + std::to_string(series.count) +
                     (series.count == 1 ? " row" : " rows") + ", mean " +
                     SignedText(series.mean, series.unit) + ", mean absolute " +
                     ValueText(series.meanAbsolute, series.unit) + "; worst row " +
                     std::to_string(static_cast<unsigned long long>(series.worstRow)) + ": " +
                     SignedText(series.worstError, series.unit);
  return CutToWidth(text, width, kLabelText, advances);
}

}  // namespace

double ErrorPanel::X(double row) const {
  return box.left + (row - rows.low) / (rows.high - rows.low) * box.width;
}

double ErrorPanel::Y(double e) const {
  return box.top + box.height - (e - error.low) / (error.high - error.low) * box.height;
}

SummaryLayout LayOutSummary(const SummaryPicture& picture, Advances advances, double width) {
  SummaryLayout layout;
  layout.width = width;
  layout.title = FitTitle(picture.heading, picture.names, width, advances);
  const double panelWidth = width - kAxisRoom.left - kAxisRoom.right;
  const Axis rows = RowAxis(picture.rows);
  double top = layout.title.bottom;
  for (const ErrorSeries& series : picture.series) {
    ErrorPanel panel;
    panel.box = {kAxisRoom.left, top + kHeaderHeight, panelWidth, kPanelHeight};
    panel.rows = rows;
    panel.error = ErrorAxis(SpanOf(picture, series.unit), series.unit);
    const std::string header = Header(series, panelWidth, advances);
    panel.header = {header,
                    {kAxisRoom.left, panel.box.top - 5 - TextHeight(kLabelText),
                     TextWidth(header, kLabelText, advances), TextHeight(kLabelText)}};
    panel.errorTitle = std::string("error (") + UnitName(series.unit) + ")";
    for (const ErrorRange& range : series.ranges) {
      const double x = panel.X((range.firstRow + range.lastRow) / 2);
      panel.marks.push_back(
          {range.count == 1, {x, panel.Y(range.high)}, panel.Y(range.high), panel.Y(range.low)});
    }
    panel.worst = {panel.X(series.worstRow), panel.Y(series.worstError)};
    if (picture.rows <= kMostRowsWithPairs)
      for (const ErrorRange& range : series.ranges) {
        if (range.count != 1 || range.pair == 0) continue;
        const std::string tag = std::to_string(range.pair);
        const double w = TextWidth(tag, kLabelText, advances), h = TextHeight(kLabelText);
        panel.pairTags.push_back(
            {tag, {panel.X(range.firstRow) - w / 2, panel.Y(range.high) - 6 - h, w, h}});
      }
    layout.panels.push_back(std::move(panel));
    top += kHeaderHeight + kPanelHeight + kPanelGap;
  }
  layout.height = top - kPanelGap + kAxisRoom.below;
  return layout;
}

}  // namespace sprintova::plot
