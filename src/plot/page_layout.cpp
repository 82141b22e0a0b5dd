/*
 * Works out where everything on a run's picture goes, in pixels. LayOut fits the title first,
 * shares the height below it between two panels over one time axis, and only then turns values
 * into points, since Panel::X and Panel::Y read the finished box and axes. The legend comes before
 * the distance panel's labels, which must keep clear of its box. PlacePanel then appends each
 * panel's symbols and labels to the lists the layout holds for both.
 */
#include "plot/page_layout.hpp"

#include <algorithm>

#include "plot/label_text.hpp"

namespace sprintova::plot {

namespace {

// The gap between the panels.
constexpr double kPanelGap = 24;
// Labels keep this far inside their panel's frame.
constexpr double kInset = 2;

// `start` is the floor and the answer for an empty list, which lets the calls be nested to cover
// several lists.
double Highest(const std::vector<PlotPoint>& points, double start) {
  for (const PlotPoint& p : points) start = std::max(start, p.value);
  return start;
}

double Highest(const std::vector<MeasuredValue>& values, double start) {
  for (const MeasuredValue& v : values) start = std::max(start, v.value);
  return start;
}

// Keeps the points' order: FreeSpace::TakeLine needs an x that never decreases, so the times must
// not decrease either.
std::vector<Point> OnPage(const Panel& panel, const std::vector<PlotPoint>& points) {
  std::vector<Point> line;
  line.reserve(points.size());
  for (const PlotPoint& p : points) line.push_back({panel.X(p.time), panel.Y(p.value)});
  return line;
}

// An exact comparison: an entered time replaces its mark only when both carry the very same number
// of feet.
bool IsEntered(const RunPicture& picture, double feet) {
  return std::any_of(picture.entered.begin(), picture.entered.end(),
                     [&](const EnteredTime& e) { return e.feet == feet; });
}

// The legend in the distance panel's top left corner, where the curve,
// which starts at the bottom left, never comes.
void PlaceLegend(PictureLayout& layout, Advances advances) {
  struct Entry {
    SymbolKind kind;
    const char* text;
  } const entries[] = {{SymbolKind::EnteredPoint, "entered time"},
                       {SymbolKind::EstimatedMark, "estimated mark"},
                       {SymbolKind::Measured, "measured value"}};
  const Box& panel = layout.distance.box;
  double y = panel.top + 16, widest = 0;
  for (const Entry& e : entries) {
    const double width = TextWidth(e.text, kLabelText, advances);
    widest = std::max(widest, width);
    // `y` is the text's baseline, so the box starts an ascent above it, and the symbol's centre
    // lies 4 pixels above it, about the middle of the letters.
    const Box box{panel.left + 26, y - TextAscent(kLabelText), width, TextHeight(kLabelText)};
    layout.legend.push_back({e.kind, {panel.left + 14, y - 4}, {e.text, box, kLabelText}});
    y += 16;
  }
  // The 22 is the texts' offset of 26 less the box's own 4. After three entries y is panel.top +
  // 64, so the height is 64 - 16 + 2 = 50 and the box ends 6 pixels below the last baseline.
  layout.legendBox = {panel.left + 4, panel.top + 4, 22 + widest + 6, y - 16 - panel.top + 2};
}

// Every symbol of one panel, then the labels of those that have one, each
// where nothing else is.
struct Labelled {
  Symbol symbol;
  std::string label;  // empty for none
};

void PlacePanel(PictureLayout& layout, const Panel& panel, const std::vector<Point>& curve,
                const std::vector<Labelled>& symbols, bool withLegend, Advances advances) {
  FreeSpace space(Grown(panel.box, -kInset));
  space.TakeLine(curve, kCurveWidth);
  if (withLegend) space.Take(layout.legendBox);
  // All the symbols take their room before the first label is set; in a single pass an early label
  // could land on a later symbol. A box of no size, grown, becomes a square round the symbol's
  // centre.
  for (const Labelled& s : symbols) {
    layout.symbols.push_back(s.symbol);
    space.Take(Grown({s.symbol.at.x, s.symbol.at.y, 0, 0}, kSymbolReach));
  }
  for (const Labelled& s : symbols) {
    if (s.label.empty()) continue;
    // LabelBeside takes the box it returns, so labels set earlier get the nearer places and the
    // order of `symbols` is their precedence.
    layout.labels.push_back(LabelBeside(space, s.symbol.at, kSymbolReach, s.label, advances));
    layout.labels.back().ofMeasured = s.symbol.kind == SymbolKind::Measured;
  }
}

}  // namespace

// Linear from the axis's low end at the left edge to its high end at the right, so the two ends
// must differ: on an axis from 0 to 8, t = 2 lies a quarter of the width in.
double Panel::X(double t) const {
  return box.left + (t - time.low) / (time.high - time.low) * box.width;
}

// Measured up from the bottom edge, as the page's y grows downwards: the low end is at the bottom,
// the high end at the top.
double Panel::Y(double v) const {
  return box.top + box.height - (v - value.low) / (value.high - value.low) * box.height;
}

PictureLayout LayOut(const RunPicture& picture, Advances advances, double width, double height) {
  PictureLayout layout;
  layout.width = width;
  layout.height = height;
  layout.title = FitTitle(picture.heading, picture.names, width, advances);
  const double top = layout.title.bottom;
  const Axis time = RoundAxis(picture.endTime, 8, false);
  // With 664 pixels between the title and the room below the axis, each panel gets (664 - 24) / 2
  // = 320.
  const double panelHeight = (height - top - kAxisRoom.below - kPanelGap) / 2;
  const double panelWidth = width - kAxisRoom.left - kAxisRoom.right;

  // Curve and measured values together, so that a measured value above the curve still counts
  // towards the axis.
  const double feet = Highest(picture.measuredDistance, Highest(picture.distance, 0));
  layout.distance = {
      {kAxisRoom.left, top, panelWidth, panelHeight}, time, RoundAxis(feet, 5), "Distance (ft)"};
  const double mph = Highest(picture.measuredSpeed, Highest(picture.speed, 0));
  layout.speed = {{kAxisRoom.left, top + panelHeight + kPanelGap, panelWidth, panelHeight},
                  time,
                  RoundAxis(mph, 5),
                  "Speed (mph)"};
  layout.distanceLine = OnPage(layout.distance, picture.distance);
  layout.speedLine = OnPage(layout.speed, picture.speed);
  PlaceLegend(layout, advances);

  const auto at = [](const Panel& panel, double t, double v) {
    return Point{panel.X(t), panel.Y(v)};
  };
  const auto errorText = [](const MeasuredValue& m, Unit unit) {
    // A value without an error gives an empty text, which PlacePanel reads as a symbol without a
    // label.
    return m.error ? SignedText(*m.error, unit) : std::string();
  };
  // An entered time's dot stands for its mark's circle, and is labelled
  // with the time as the log gave it.
  std::vector<Labelled> distance;
  for (const EnteredTime& e : picture.entered)
    distance.push_back({{SymbolKind::EnteredPoint, at(layout.distance, e.time, e.feet)},
                        std::string(e.name) + " " + e.text + " s"});
  for (const PassedMark& mark : picture.marks)
    if (!IsEntered(picture, mark.feet))
      distance.push_back({{SymbolKind::EstimatedMark, at(layout.distance, mark.time, mark.feet)},
                          std::string(mark.name) + " " + ValueText(mark.time, Unit::Seconds)});
  for (const MeasuredValue& m : picture.measuredDistance)
    distance.push_back({{SymbolKind::Measured, at(layout.distance, m.time, m.value)},
                        errorText(m, Unit::Seconds)});
  PlacePanel(layout, layout.distance, layout.distanceLine, distance, true, advances);

  std::vector<Labelled> speed;
  // Every mark is drawn here, even one left out above for its entered time, which puts no dot on
  // this panel.
  for (const PassedMark& mark : picture.marks)
    speed.push_back({{SymbolKind::EstimatedMark, at(layout.speed, mark.time, mark.mph)},
                     ValueText(mark.mph, Unit::Mph)});
  for (const MeasuredValue& m : picture.measuredSpeed)
    speed.push_back(
        {{SymbolKind::Measured, at(layout.speed, m.time, m.value)}, errorText(m, Unit::Mph)});
  PlacePanel(layout, layout.speed, layout.speedLine, speed, false, advances);
  return layout;
}

}  // namespace sprintova::plot
