#pragma once
// The JSON form of the answer: an array holding one object per row, one
// object to a line:
//   {"row":1,"pair":"660-1320","status":"estimated","note":"",
//    "input":{...},"estimates":{...},"errors":{...}}
// Numbers are written in the same shortest form as in the CSV output.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "slips/log/columns.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

// A JSON string; bytes that are not UTF-8 become U+FFFD, since JSON text
// cannot carry them.
void AppendJsonString(std::string& out, std::string_view text);

// The names of the "input" object, one per header cell, as a JSON reader
// reads them (bytes that are not UTF-8 replaced), and no two alike, so that
// no cell is lost to a repeated name. A column keeps its name unless an
// earlier column has it; it is then followed by '#' and its column number
// ("date#4"), or the first number after that which gives a name that no
// column has and no earlier one was given.
//
// Only the names given anew are held: every other column's key is its
// header cell, which reads as itself once written (AppendJsonString), so
// that a header of millions of columns costs nothing more here.
struct JsonKeys {
  std::vector<std::pair<std::size_t, std::string>> renamed;  // by column, in order
};
JsonKeys JsonInputKeys(const LogLayout& layout);

std::string_view JsonPrologue();
// `rowNumber` counts from 1; every row after the first begins with the
// comma that separates it from the one before.
void AppendJsonRow(std::string& out, std::size_t rowNumber, const LogLayout& layout,
                   const JsonKeys& inputKeys, const RecordCells& cells, const RowResult& row,
                   Units units = Units::Imperial);
std::string_view JsonEpilogue(std::size_t rows);

}  // namespace sprintova::slips
