#include "slips/pictures/row_picture.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/strip_marks.hpp"
#include "slips/answer/output_fields.hpp"
#include "slips/quote_text.hpp"

namespace sprintova::slips {

namespace {

// The title is fitted to the page when it is drawn; a name is cut here only
// so that a cell of a megabyte does not go to the picture whole.
constexpr std::size_t kMostTitleCharacters = 100;
// An entered time is shown as the log wrote it up to this many characters.
constexpr std::size_t kLongestEnteredText = 9;


// The picture runs on a little past the 1/4 mile, so that its mark does
// not sit on the edge.
std::size_t LastStepShown(const engine::SimulatedRun& run) {
  for (std::size_t i = 0; i < run.stepDistance.size(); ++i)
    if (run.stepDistance[i] > engine::kQuarterMileFeet)
      return std::min(run.stepDistance.size() - 1, i + i / 20 + 1);
  return run.stepDistance.size() - 1;
}

// A pair's time as the log gave it ("8.05", "12.60"), so that the title and
// the dot say what the slip says; a cell written another way ("1.5E0",
// "&H2") or longer than a slip prints is shown as the number it reads as.
std::string EnteredText(std::string_view cell, float value) {
  const std::string_view text = TrimBlanks(cell);
  const bool plain = !text.empty() && text.size() <= kLongestEnteredText &&
                     text.find_first_not_of("0123456789.") == std::string_view::npos &&
                     text.find_first_of("0123456789") != std::string_view::npos &&
                     text.find('.') == text.rfind('.');
  return plain ? std::string(text) : NumberText(value);
}

std::string CellText(const LogLayout& layout, const RecordCells& cells,
                     std::size_t recognised) {
  const std::optional<std::size_t> column = layout.inputColumn[recognised];
  return column && *column < cells.size() ? std::string(cells[*column]) : std::string();
}

std::string Heading(const LogLayout& layout, const RecordCells& cells,
                    std::size_t rowNumber, const RowResult& row) {
  std::string heading = "Row " + std::to_string(rowNumber);
  if (row.pair == nullptr) return heading;
  const auto figureOf = [&](std::size_t column) {
    const RecognisedColumn& recognised = kRecognisedColumns[column];
    const bool time = recognised.measure == Measure::ElapsedTime;
    // A speed given in km/h is shown as the mph the picture draws.
    const std::string written = layout.inKmh[column] ? NumberText(row.readings[column].value)
                                                     : CellText(layout, cells, column);
    return std::string(MarkOf(recognised).name) + (time ? " " : " trap ") +
           EnteredText(written, row.readings[column].value) +
           std::string(UnitOf(recognised.measure));
  };
  const std::array<std::size_t, 2> columns = ColumnsOfPair(*row.pair);
  return heading + ": " + figureOf(columns[0]) + ", " + figureOf(columns[1]);
}

std::vector<std::string> Names(const LogLayout& layout, const RecordCells& cells) {
  std::vector<std::string> names;
  for (std::size_t c = 0; c < layout.header.size() && c < cells.size(); ++c) {
    if (!IsNameLikeColumn(layout.header[c])) continue;
    const std::string_view name = TrimBlanks(cells[c]);
    if (!name.empty()) names.push_back(TextForPicture(name, kMostTitleCharacters));
  }
  return names;
}

// A picture is drawn in doubles; every single widens to one exactly.
double Widened(float value) { return static_cast<double>(value); }

}  // namespace

plot::RunPicture PictureOfRow(const LogLayout& layout, const RecordCells& cells,
                              std::size_t rowNumber, const RowResult& row,
                              const engine::SimulatedRun& run) {
  plot::RunPicture picture;
  picture.heading = Heading(layout, cells, rowNumber, row);
  picture.names = Names(layout, cells);
  const std::size_t last = LastStepShown(run);
  picture.endTime = Widened(run.stepTime[last]);
  for (std::size_t i = 0; i <= last; ++i) {
    picture.distance.push_back({Widened(run.stepTime[i]), Widened(run.stepDistance[i])});
    picture.speed.push_back({Widened(run.stepTime[i]), Widened(run.stepSpeed[i])});
  }

  for (const engine::DistanceMark& mark : engine::kDistanceMarks) {
    if (!row.calculation.written.test(engine::EstimateIndex(mark.time))) continue;
    // Where a slip gives a trap speed, the mark shows the estimate of it,
    // which a measured trap speed is held against.
    const bool trap = mark.trap != nullptr && row.calculation.written.test(engine::EstimateIndex(mark.trap));
    picture.marks.push_back({mark.name, Widened(row.calculation.estimates.*mark.time),
                             static_cast<double>(mark.feet),
                             Widened(row.calculation.estimates.*(trap ? mark.trap : mark.speed))});
  }

  for (std::size_t c = 0; c < kRecognisedCount; ++c) {
    const CellReading& reading = row.readings[c];
    if (reading.kind != CellReading::Kind::Number) continue;
    const RecognisedColumn& column = kRecognisedColumns[c];
    const double feet = column.feet;
    const bool used = row.pair != nullptr && IsColumnOfPair(*row.pair, c);
    std::optional<double> error;
    if (row.errors[c]) error = Widened(*row.errors[c]);
    // The fit's miss at the figure it was made to, where that is a trap
    // speed: the picture shows it as the others' errors are shown.
    if (used && row.fitMiss && c == MissedColumnOf(*row.pair)) error = Widened(*row.fitMiss);
    if (column.measure == Measure::ElapsedTime) {
      if (used)
        picture.entered.push_back({MarkOf(column).name, Widened(reading.value), feet,
                                   EnteredText(CellText(layout, cells, c), reading.value)});
      else
        picture.measuredDistance.push_back({Widened(reading.value), feet, error});
      continue;
    }
    // A trap speed belongs where the run passes its mark.
    const auto mark = std::find_if(picture.marks.begin(), picture.marks.end(),
                                   [&](const plot::PassedMark& m) { return m.feet == feet; });
    if (mark != picture.marks.end())
      picture.measuredSpeed.push_back({mark->time, Widened(reading.value), error});
  }
  return picture;
}

}  // namespace sprintova::slips
