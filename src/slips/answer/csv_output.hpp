#pragma once
// The CSV form of the answer: the header line and one line per row, each a
// log row's own cells, untouched, followed by the added columns; fields are
// separated by the log's own delimiter.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "slips/log/columns.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

// One field, quoted only when a reader could otherwise take it apart or trim
// it: the delimiter, a quote or a line break inside, or a blank at either
// end.
void AppendCsvField(std::string& out, std::string_view field, char delimiter = ',');

// The log's own header cells, then the names of the added columns
// (AddedColumnNames).
void AppendCsvHeader(std::string& out, const LogLayout& layout,
                     const std::vector<std::string>& addedNames, char delimiter = ',');

// An unreached figure is an empty field. With `decimalComma` numbers are
// written with a comma for the point ("0,512"), as the log wrote its own.
void AppendCsvRow(std::string& out, const RecordCells& cells, const RowResult& row,
                  const std::vector<std::size_t>& errorColumns, char delimiter = ',',
                  bool decimalComma = false);

}  // namespace sprintova::slips
