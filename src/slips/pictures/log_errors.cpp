#include "slips/pictures/log_errors.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/strip_marks.hpp"
#include "slips/answer/output_fields.hpp"
#include "slips/quote_text.hpp"

namespace sprintova::slips {

namespace {

// The log's name is cut to this many characters before the title is fitted.
constexpr std::size_t kMostNameCharacters = 60;

std::string SeriesName(std::size_t recognised) {
  const RecognisedColumn& column = kRecognisedColumns[recognised];
  const char* what = column.measure == Measure::ElapsedTime ? " time (" : " trap speed (";
  return std::string(MarkOf(column).name) + what + ErrorColumnName(recognised) + ")";
}


}  // namespace

void AddToLogErrors(LogErrors& errors, std::size_t rowNumber, const RowResult& row) {
  if (!ErrorsCounted(row)) return;  // as in the account
  // The column of ranges the row falls in: rows share one only when there
  // are more rows than columns.
  const std::size_t place =
      (rowNumber - 1) * plot::kErrorColumns / std::max(errors.rows, rowNumber);
  const auto number = static_cast<double>(rowNumber);
  // The pair's number in the list of pairs, from 1, as the picture tags it.
  const std::size_t pair =
      row.pair != nullptr ? static_cast<std::size_t>(row.pair - LogPairs().data()) + 1 : 0;
  if (pair > 0) errors.pairsUsed[pair - 1] = true;
  for (std::size_t c = 0; c < kRecognisedCount; ++c) {
    if (!row.errors[c]) continue;
    const float error = *row.errors[c];
    const auto value = static_cast<double>(error);
    ColumnErrors& column = errors.columns[c];
    if (column.ranges.empty() || column.lastPlace != place) {
      column.ranges.push_back({number, number, value, value, 0, pair});
      column.lastPlace = place;
    }
    plot::ErrorRange& range = column.ranges.back();
    if (range.pair != pair) range.pair = 0;  // rows of different pairs share it
    range.lastRow = number;
    range.low = std::min(range.low, value);
    range.high = std::max(range.high, value);
    ++range.count;
    if (column.worstRow == 0 || std::fabs(error) > std::fabs(column.worstError)) {
      column.worstRow = rowNumber;
      column.worstError = error;
    }
  }
}

std::optional<plot::SummaryPicture> SummaryPictureOf(const LogErrors& errors,
                                                     const Summary& summary,
                                                     std::string_view logName) {
  plot::SummaryPicture picture;
  picture.heading = "Estimate minus measured, row by row";
  picture.names = {TextForPicture(logName, kMostNameCharacters),
                   std::to_string(RowsWith(summary, RowStatus::Estimated)) + " of " +
                       Counted(summary.rows, "row", "rows") + " estimated"};
  picture.rows = static_cast<double>(std::max(errors.rows, summary.rows));
  // The pairs by their numbers, and on the title those the rows used.
  std::vector<std::string> used;
  for (std::size_t p = 0; p < LogPairs().size(); ++p) {
    picture.pairs.push_back(PairName(LogPairs()[p]));
    if (errors.pairsUsed[p]) used.push_back(std::to_string(p + 1) + " " + picture.pairs.back());
  }
  if (picture.rows <= plot::kMostRowsWithPairs && !used.empty())
    picture.names.push_back("pairs: " + Listed(used, ", "));
  for (std::size_t c = 0; c < kRecognisedCount; ++c) {
    const ErrorTally& tally = summary.errors[c];
    const ColumnErrors& column = errors.columns[c];
    if (tally.count == 0 || column.ranges.empty()) continue;
    const auto count = static_cast<double>(tally.count);
    picture.series.push_back(
        {SeriesName(c),
         kRecognisedColumns[c].measure == Measure::ElapsedTime ? plot::Unit::Seconds
                                                               : plot::Unit::Mph,
         tally.count, tally.sum / count, tally.absoluteSum / count, column.ranges,
         static_cast<double>(column.worstRow), static_cast<double>(column.worstError)});
  }
  if (picture.series.empty()) return std::nullopt;
  return picture;
}

}  // namespace sprintova::slips
