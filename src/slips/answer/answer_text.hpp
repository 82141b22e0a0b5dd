#pragma once
// The answer's text in the format asked for, chosen once per log: what the
// output holds before the first row and after the last, and each row's own
// text, made on whichever worker answers it.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "engine/timing_pairs.hpp"
#include "slips/answer/table_output.hpp"
#include "slips/log/columns.hpp"
#include "slips/options.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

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
  // `decimalComma`: the answer's numbers as the log's, "0,512".
  LogPlan(LogLayout layout, const Options& options, bool decimalComma, TableLayout table = {});
  LogPlan(const LogPlan&) = delete;
  LogPlan& operator=(const LogPlan&) = delete;

  LogLayout layout;
  const LogPair* fixedPair = nullptr;  // null: --pair auto
  CheckSet checks = CheckSet::Dialogue;
  std::unique_ptr<const AnswerFormat> answer;
};

inline LogPlan PlanLog(LogLayout layout, const Options& options, bool decimalComma,
                       TableLayout table = {}) {
  return LogPlan(std::move(layout), options, decimalComma, std::move(table));
}

}  // namespace sprintova::slips
