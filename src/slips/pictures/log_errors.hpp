#pragma once
// What the picture of a whole log needs, gathered as its rows are written:
// for each recognised column, the errors of its rows in at most
// plot::kErrorColumns ranges of rows, and the greatest miss. The memory
// stays the same however long the log is.

#include <array>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <string_view>
#include <vector>

#include "plot/summary_picture.hpp"
#include "slips/answer/summary.hpp"
#include "slips/log/columns.hpp"
#include "slips/rows/pair_choice.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

struct ColumnErrors {
  std::vector<plot::ErrorRange> ranges;
  std::size_t lastPlace = 0;  // the column of the picture the last range is drawn in
  std::size_t worstRow = 0;
  float worstError = 0;
};

struct LogErrors {
  std::size_t rows = 0;  // the log's, for the ranges' width
  std::array<ColumnErrors, kRecognisedCount> columns{};
  // Which pairs the counted rows were estimated from, by LogPairs().
  std::array<bool, std::tuple_size_v<std::remove_cvref_t<decltype(LogPairs())>>> pairsUsed{};
};

// Rows are added in input order, numbered from 1.
void AddToLogErrors(LogErrors& errors, std::size_t rowNumber, const RowResult& row);

// The summary picture, its counts and means those of the account; nullopt
// when no row has an error to show. `logName` names the log as messages do.
std::optional<plot::SummaryPicture> SummaryPictureOf(const LogErrors& errors,
                                                     const Summary& summary,
                                                     std::string_view logName);

}  // namespace sprintova::slips
