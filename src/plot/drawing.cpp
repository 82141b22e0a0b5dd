/*
 * Turns a finished layout into one flat list of steps, adding only small fixed offsets for tick
 * labels, axis titles and symbol shapes. Each DrawingOf begins with Page, which writes the title,
 * and then passes the same Drawing through the helpers, which append to its steps. The order of
 * appending is the order of painting, so what has to stay visible goes in late: a panel's grid
 * before its data, the curves before the symbols on them.
 */
#include "plot/drawing.hpp"

#include "plot/axis.hpp"

namespace sprintova::plot {

namespace {

// Told apart in greyscale too: the distance curve dark and solid, the speed
// curve light and dashed, the measured values by their shape.
constexpr Colour kPaper{1, 1, 1};
constexpr Colour kInk{0.1, 0.1, 0.1};
constexpr Colour kGrid{0.87, 0.87, 0.87};
constexpr Colour kDistance{0.11, 0.23, 0.55};
constexpr Colour kSpeed{0.90, 0.53, 0.16};
constexpr Colour kMeasured{0.70, 0.09, 0.17};

// A label knows its box by the top, a Text is set on its baseline, so the ascent bridges the two.
// The default align of 0 keeps the left end at the box's left edge.
void Write(Drawing& d, const Label& label, Colour colour) {
  d.steps.push_back(Text{
      label.text, {label.box.left, label.box.top + TextAscent(label.style)}, label.style, colour});
}

void Write(Drawing& d, const TextLine& line, Colour colour) {
  d.steps.push_back(Text{line.text, {line.centre, line.baseline}, line.style, colour, 0.5});
}

// A panel's grid, frame and tick labels: `across` along the bottom (its
// labels and `acrossTitle` only when `labelled`), `up` at the left with
// `upTitle` turned beside it.
template <class PanelType>
void Axes(Drawing& d, const PanelType& panel, const Axis& across, const Axis& up,
          const std::string& upTitle, bool labelled, const char* acrossTitle) {
  const Box& b = panel.box;
  // The grid goes in before the frame, so that the frame covers the grid lines' ends and those
  // that run along the panel's edge.
  Lines grid{{}, kGrid, 1, false, std::nullopt};
  for (double v : up.ticks) grid.lines.push_back({{b.left, panel.Y(v)}, {b.right(), panel.Y(v)}});
  for (double t : across.ticks)
    grid.lines.push_back({{panel.X(t), b.top}, {panel.X(t), b.bottom()}});
  d.steps.push_back(std::move(grid));
  d.steps.push_back(Frame{b, kInk, 1});
  // An align of 1 ends each number 6 pixels left of the frame, whatever its length; the baseline
  // sits 4 pixels below the grid line so that the digits straddle it.
  for (double v : up.ticks)
    d.steps.push_back(
        Text{TickLabel(v, up.step), {b.left - 6, panel.Y(v) + 4}, kTickText, kInk, 1});
  if (labelled) {
    for (double t : across.ticks)
      d.steps.push_back(
          Text{TickLabel(t, across.step), {panel.X(t), b.bottom() + 15}, kTickText, kInk, 0.5});
    d.steps.push_back(
        Text{acrossTitle, {b.left + b.width / 2, b.bottom() + 34}, kAxisTitleText, kInk, 0.5});
  }
  d.steps.push_back(
      Text{upTitle, {b.left - 48, b.top + b.height / 2}, kAxisTitleText, kInk, 0.5, true});
}

void Curve(Drawing& d, const Box& panel, const std::vector<Point>& points, Colour colour,
           bool dashed) {
  // No points, no step, so a painter never gets an empty polyline from here. The panel's box is
  // the clip, which keeps the stroke's width from spilling over the frame.
  if (points.empty()) return;
  d.steps.push_back(Lines{{points}, colour, kCurveWidth, dashed, panel});
}

// The same shapes serve the panels and the legend, so the two cannot differ. The estimated mark is
// filled with the paper's colour to hide the curve inside its ring. The layout keeps labels only
// kSymbolReach away from a symbol's centre, so a shape made larger here may run into its label.
void Mark(Drawing& d, SymbolKind kind, Point at) {
  switch (kind) {
    case SymbolKind::EstimatedMark:
      d.steps.push_back(Circle{at, 4, kPaper, kInk, 1.5});
      break;
    case SymbolKind::EnteredPoint:
      d.steps.push_back(Circle{at, 5, kInk, std::nullopt, 1});
      break;
    case SymbolKind::Measured:
      d.steps.push_back(Lines{{{{at.x - 5, at.y - 5}, {at.x + 5, at.y + 5}},
                               {{at.x - 5, at.y + 5}, {at.x + 5, at.y - 5}}},
                              kMeasured,
                              2,
                              false,
                              std::nullopt});
      break;
  }
}

Drawing Page(double width, double height, const Title& title) {
  Drawing d{width, height, kPaper, {}};
  for (const TextLine& line : title.lines) Write(d, line, kInk);
  return d;
}

}  // namespace

Drawing DrawingOf(const PictureLayout& layout) {
  Drawing d = Page(layout.width, layout.height, layout.title);
  Axes(d, layout.distance, layout.distance.time, layout.distance.value, layout.distance.valueTitle,
       false, "");
  Axes(d, layout.speed, layout.speed.time, layout.speed.value, layout.speed.valueTitle, true,
       "Time (s)");
  Curve(d, layout.distance.box, layout.distanceLine, kDistance, false);
  Curve(d, layout.speed.box, layout.speedLine, kSpeed, true);
  // After the curves, since an estimated mark's fill has to cover the line beneath it.
  for (const Symbol& s : layout.symbols) Mark(d, s.kind, s.at);
  for (const Label& label : layout.labels) Write(d, label, label.ofMeasured ? kMeasured : kInk);
  for (const LegendEntry& e : layout.legend) {
    Mark(d, e.kind, e.symbol);
    Write(d, e.label, kInk);
  }
  return d;
}

Drawing DrawingOf(const SummaryLayout& layout) {
  Drawing d = Page(layout.width, layout.height, layout.title);
  for (std::size_t p = 0; p < layout.panels.size(); ++p) {
    const ErrorPanel& panel = layout.panels[p];
    Write(d, panel.header, kInk);
    // Only the last panel carries the row labels: of three panels, p = 2 gives 3 == 3. The others
    // still get the grid lines across.
    Axes(d, panel, panel.rows, panel.error, panel.errorTitle, p + 1 == layout.panels.size(), "Row");
    for (const ErrorMark& mark : panel.marks) {
      // A single mark is a cross at its point; any other is an upright bar from its top to its
      // bottom.
      if (mark.single)
        Mark(d, SymbolKind::Measured, mark.at);
      else
        d.steps.push_back(Lines{{{{mark.at.x, mark.top}, {mark.at.x, mark.bottom}}},
                                kMeasured,
                                1.5,
                                false,
                                std::nullopt});
    }
    for (const Label& tag : panel.pairTags) Write(d, tag, kInk);
    // The line of no error, over the marks, and the ring round the worst.
    d.steps.push_back(Lines{{{{panel.box.left, panel.Y(0)}, {panel.box.right(), panel.Y(0)}}},
                            kInk,
                            1.2,
                            false,
                            std::nullopt});
    d.steps.push_back(Circle{panel.worst, kWorstRing, std::nullopt, kInk, 1.2});
  }
  return d;
}

}  // namespace sprintova::plot
