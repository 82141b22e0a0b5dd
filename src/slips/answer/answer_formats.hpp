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
#include <cstdint>
#include <functional>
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

// A text too long to be held whole goes out in pieces: where it may be cut,
// the text made so far is handed to the Spill once it holds kTextPiece
// bytes, and the Spill writes it and clears it. Without a Spill the text is
// made whole.
using Spill = std::function<void(std::string&)>;
inline constexpr std::size_t kTextPiece = std::size_t{1} << 20;

// The CSV form.

// One field, quoted only when a reader could otherwise take it apart or trim
// it: the delimiter, a quote or a line break inside, or a blank at either
// end.
void AppendCsvField(std::string& out, std::string_view field, char delimiter = ',');

// The log's own header cells, then the names of the added columns
// (AddedColumnNames).
void AppendCsvHeader(std::string& out, const LogLayout& layout,
                     const std::vector<std::string>& addedNames, char delimiter = ',',
                     const Spill& spill = {});

// An unreached figure is an empty field. With `decimalComma` numbers are
// written with a comma for the point ("0,512"), as the log wrote its own.
void AppendCsvRow(std::string& out, const RecordCells& cells, const RowResult& row,
                  const std::vector<std::size_t>& errorColumns, char delimiter = ',',
                  bool decimalComma = false, const Spill& spill = {});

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
// Only what sets a key apart from its header cell is held: a bit a column
// for the repeats, the number a repeat takes where that is not its own
// column number (it is, unless another column's name is in its way), and
// the few names that read otherwise (not UTF-8). Every other column's key
// is its header cell, which reads as itself once written
// (AppendJsonString), so that a header of millions of columns, repeated or
// not, costs a bit a column here.
struct JsonKeys {
  std::vector<bool> repeated;  // by column: an earlier column has its name
  // By column, in order: the number of a repeat that is not column + 1.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> numbers;
  // By column, in order: the names that a JSON reader reads otherwise.
  std::vector<std::pair<std::uint32_t, std::string>> readAnew;

  // Column `column`'s key as it reads: `header`'s cell, or where that is
  // not the key, the key made in `made`.
  std::string_view Key(const RecordCells& header, std::size_t column, std::string& made) const;
};
JsonKeys JsonInputKeys(const LogLayout& layout);

std::string_view JsonPrologue();
// `rowNumber` counts from 1; every row after the first begins with the
// comma that separates it from the one before.
void AppendJsonRow(std::string& out, std::size_t rowNumber, const LogLayout& layout,
                   const JsonKeys& inputKeys, const RecordCells& cells, const RowResult& row,
                   Units units = Units::Imperial, const Spill& spill = {});
std::string_view JsonEpilogue(std::size_t rows);

// The formats as the run sees them.

// One format of the answer. Row is called from every worker at once, so
// the formats hold nothing that changes after they are made.
class AnswerFormat {
 public:
  explicit AnswerFormat(Units units) : units_(units) {}
  virtual ~AnswerFormat() = default;

  // What comes before the first row; the rest of it where `spill` took
  // pieces.
  virtual std::string Prologue(const Spill& spill) const = 0;
  // The text of row `rowNumber` (from 1) with its input `cells` and answer,
  // in the answer's units; the rest of it where `spill` took pieces.
  std::string Row(std::size_t rowNumber, const RecordCells& cells, const RowResult& answered,
                  const Spill& spill = {}) const;
  // About how long the text of a row is whose record has `recordBytes` of
  // the log's text, so that a row's text too long to be held whole is made
  // where it is written, piece by piece.
  virtual std::size_t RowBytes(std::size_t recordBytes) const = 0;
  // What follows the last of `rows`.
  virtual std::string Epilogue(std::size_t rows) const;

 protected:
  Units units() const { return units_; }

 private:
  virtual void AppendRow(std::string& out, std::size_t rowNumber, const RecordCells& cells,
                         const RowResult& row, const Spill& spill) const = 0;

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
