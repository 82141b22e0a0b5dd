#pragma once
// The answer's formats, chosen once per log: what the output holds before
// the first row and after the last, and each row's own text, made on
// whichever worker answers it.
//
// The CSV form of the answer: the header line and one line per row, each a
// log row's own cells, untouched, followed by the added columns; fields are
// separated by the log's own delimiter.
//
// The JSON form of the answer: an array holding one object per row, one
// object to a line:
//   {"row":1,"pair":"660-1320","status":"estimated","note":"",
//    "input":{...},"estimates":{...},"errors":{...}}
// Numbers are written in the same shortest form as in the CSV output.
//
// The table's text, kept to a terminal's width, is table_output.hpp's.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/timing_pairs.hpp"
#include "slips/answer/table_output.hpp"
#include "slips/log/columns.hpp"
#include "slips/options.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

// The CSV form.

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

// The JSON form.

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

// The formats as the run sees them.

// One format of the answer. Row is called from every worker at once, so
// the formats hold nothing that changes after they are made.
class AnswerFormat {
 public:
  explicit AnswerFormat(Units units) : units_(units) {}
  virtual ~AnswerFormat() = default;

  virtual std::string Prologue() const = 0;
  // The text of row `rowNumber` (from 1) with its input `cells` and answer,
  // in the answer's units.
  std::string Row(std::size_t rowNumber, const RecordCells& cells,
                  const RowResult& answered) const;
  // What follows the last of `rows`.
  virtual std::string Epilogue(std::size_t rows) const;

 protected:
  Units units() const { return units_; }

 private:
  virtual void AppendRow(std::string& out, std::size_t rowNumber, const RecordCells& cells,
                         const RowResult& row) const = 0;

  Units units_;
};

// What every row of one log shares. The format reads the layout where it
// stands here, so that a header of millions of columns is held once: a
// plan is made in its place and never moved.
struct LogPlan {
  // `decimalComma`: the answer's numbers as the log's, "0,512". The table,
  // and it alone, is laid out for the log's `rows` and the `answerColumns`
  // of the terminal it goes to (0: none).
  LogPlan(LogLayout layout, const Options& options, bool decimalComma, std::size_t rows = 0,
          std::size_t answerColumns = 0);
  LogPlan(const LogPlan&) = delete;
  LogPlan& operator=(const LogPlan&) = delete;

  LogLayout layout;
  const LogPair* fixedPair = nullptr;  // null: --pair auto
  CheckSet checks = CheckSet::Dialogue;
  std::unique_ptr<const AnswerFormat> answer;
};

inline LogPlan PlanLog(LogLayout layout, const Options& options, bool decimalComma,
                       std::size_t rows = 0, std::size_t answerColumns = 0) {
  return LogPlan(std::move(layout), options, decimalComma, rows, answerColumns);
}

}  // namespace sprintova::slips
