/*
 * Gathers what a plot of one row needs from its cells, its result and its stepped run. The run
 * gives the distance and speed curves, the estimates give the marks passed, and the log's own
 * readings become points to set against them. The marks are collected before the readings, because
 * a measured trap speed takes its place in time from them.
 */
#include "slips/row_picture.hpp"

#include <algorithm>
#include <iterator>

#include "engine/strip_marks.hpp"
#include "slips/output_fields.hpp"
#include "slips/quote_text.hpp"

namespace sprintova::slips {

namespace {

// A name longer than this is cut, so that the title keeps to one line.
constexpr std::size_t kMostTitleCharacters = 32;

// Columns that say which pass a row is, rather than how it went.
constexpr std::string_view kNameLikeColumns[] = {"date",   "time of day", "track", "venue",
                                                 "event",  "class",       "car",   "vehicle",
                                                 "driver", "name",        "lane",  "round"};

// The picture runs on a little past the 1/4 mile, so that its mark does
// not sit on the edge.
std::size_t LastStepShown(const engine::SimulatedRun& run) {
  // The margin is a twentieth of the steps taken so far, plus one: a crossing at step 1000 shows
  // up to step 1051. Near the end of the arrays it is held to the last index, and a run that never
  // passes the mark is shown whole.
  for (std::size_t i = 0; i < run.stepDistance.size(); ++i)
    if (run.stepDistance[i] > engine::kQuarterMileFeet)
      return std::min(run.stepDistance.size() - 1, i + i / 20 + 1);
  return run.stepDistance.size() - 1;
}

std::string Title(const LogLayout& layout, std::span<const std::string> cells,
                  std::size_t rowNumber, const RowResult& row) {
  std::string title = "Row " + std::to_string(rowNumber);
  // A refused row has a pair too, the first one tried, so its title also gives the times. Both
  // readings are numbers whenever the pair is set.
  if (row.pair != nullptr) {
    const auto timeOf = [&](const engine::DistanceMark& mark) {
      return std::string(mark.name) + " " + NumberText(row.readings[TimeColumnOf(mark)].value) +
             " s";
    };
    title += ": " + timeOf(*row.pair->nearMark) + ", " + timeOf(*row.pair->farMark);
  }
  for (std::size_t c = 0; c < layout.header.size() && c < cells.size(); ++c) {
    if (!IsNameLikeColumn(layout.header[c])) continue;
    const std::string_view name = TrimBlanks(cells[c]);
    // A blank cell adds nothing, so that no separator is left hanging in the title.
    if (!name.empty()) title += " \u00B7 " + TextForPicture(name, kMostTitleCharacters);
  }
  return title;
}

// A picture is drawn in doubles; every single widens to one exactly.
double Widened(float value) { return static_cast<double>(value); }

}  // namespace

bool IsNameLikeColumn(std::string_view header) {
  return std::any_of(std::begin(kNameLikeColumns), std::end(kNameLikeColumns),
                     [&](std::string_view name) { return HeaderIs(header, name); });
}

plot::RunPicture PictureOfRow(const LogLayout& layout, std::span<const std::string> cells,
                              std::size_t rowNumber, const RowResult& row,
                              const engine::SimulatedRun& run) {
  plot::RunPicture picture;
  picture.title = Title(layout, cells, rowNumber, row);
  const std::size_t last = LastStepShown(run);
  // The end time is that of the last step copied below, so the curves run right up to it.
  picture.endTime = Widened(run.stepTime[last]);
  for (std::size_t i = 0; i <= last; ++i) {
    picture.distance.push_back({Widened(run.stepTime[i]), Widened(run.stepDistance[i])});
    picture.speed.push_back({Widened(run.stepTime[i]), Widened(run.stepSpeed[i])});
  }

  for (const engine::DistanceMark& mark : engine::kDistanceMarks) {
    // An estimate the calculation did not write holds no result, and drawing it would put a false
    // mark in the picture.
    if (!row.written.test(engine::EstimateIndex(mark.time))) continue;
    picture.marks.push_back({mark.name, Widened(row.estimates.*mark.time),
                             static_cast<double>(mark.feet), Widened(row.estimates.*mark.speed)});
  }

  for (std::size_t c = 0; c < kRecognisedCount; ++c) {
    const CellReading& reading = row.readings[c];
    if (reading.kind != CellReading::Kind::Number) continue;
    const RecognisedColumn& column = kRecognisedColumns[c];
    const double feet = column.feet;
    // Times the fit was given are kept apart from those it was not, so that the picture can tell
    // input from comparison.
    const bool used = row.pair != nullptr && IsTimeOfPair(*row.pair, c);
    if (column.measure == Measure::ElapsedTime) {
      if (used)
        picture.entered.push_back({Widened(reading.value), feet});
      else
        picture.measuredDistance.push_back({Widened(reading.value), feet});
      continue;
    }
    // A trap speed belongs where the run passes its mark.
    const auto mark = std::find_if(picture.marks.begin(), picture.marks.end(),
                                   [&](const plot::PassedMark& m) { return m.feet == feet; });
    // Without an estimated time at its mark, a trap speed has no place on the time axis and is
    // left out.
    if (mark != picture.marks.end())
      picture.measuredSpeed.push_back({mark->time, Widened(reading.value)});
  }
  return picture;
}

}  // namespace sprintova::slips
