#pragma once
// What the output adds to a log's own columns, in either format: the names
// of the added fields (pair, status and note, an est_ field for every
// figure, est_ratio, the fit's miss, and an err_ field for every measured
// column but the two that a fit is made to), and the text of their numbers: the shortest decimal
// text that reads back as the same single, so a script can check every bit
// of a figure.

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/timing_pairs.hpp"
#include "slips/log/columns.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

// Appends the shortest text of a finite `value` ("1.50072", "1e-05", "10").
void AppendNumber(std::string& out, float value);
std::string NumberText(float value);

// `value` rounded to `decimals` places, as a slip prints it, with a sign
// when `withSign`; a value that rounds to 0 has none ("0.000", never
// "-0.000").
std::string RoundedText(double value, std::size_t decimals, bool withSign);

// The est_ names in the order of the figures, then "est_ratio"; in metric
// units a speed's name says km/h ("est_60ft_kmh", "est_660ft_trap_kmh").
const std::vector<std::string>& EstimateColumnNames(Units units = Units::Imperial);

// "err_" and the recognised column's key; in metric units a speed's says
// km/h ("err_1320kmh").
std::string ErrorColumnName(std::size_t recognised, Units units = Units::Imperial);

// Whether figure `k` of the estimates is a speed.
bool IsSpeedEstimate(std::size_t k);

// The row's speeds in `units`: its speed estimates, the errors of its speed
// columns and a trap speed's miss, each converted from mph as a single.
RowResult InUnits(RowResult row, Units units);

// The recognised columns that get an err_ column, in the table's order:
// those the log has, less the two of a fixed pair, whose fit is made to
// them.
std::vector<std::size_t> ErrorColumns(const LogLayout& layout, const LogPair* fixedPair);

// The names taken so far, and for each name and mark that numbered names
// were made from, a run of numbers known to be taken, up to the last one
// made, so that a header of n repeated names costs time in proportion to
// n, not to its square. The names are views: those given at first, sorted,
// of the caller's names, which must outlive this; and those taken since,
// few.
class TakenNames {
 public:
  explicit TakenNames(std::vector<std::string_view> given = {});
  TakenNames(const TakenNames&) = delete;  // the lookup may view the names held
  TakenNames& operator=(const TakenNames&) = delete;
  bool Contains(std::string_view name) const;
  // False where `name` was taken already; else it is now, and must outlive
  // this.
  bool Take(std::string_view name);
  // A name made here, taken.
  void TakeMade(std::string name);

  struct Run {
    std::size_t from = 0, to = 0;  // from .. to-1
  };
  std::unordered_map<std::string, Run> numbered;

 private:
  std::vector<std::string_view> given_;  // sorted
  std::unordered_set<std::string_view> taken_;
  std::deque<std::string> made_;  // never moved: `taken_` views them
};

// `name` followed by `mark` and a number, the first from `first` up that
// gives a name not taken, and now taken: ("note", "_", 2) gives "note_2",
// or "note_3" where "note_2" is taken.
std::string UntakenName(TakenNames& taken, std::string_view name, std::string_view mark,
                        std::size_t first);

// The names of the columns that the CSV answer adds after the log's own, in
// their order: pair, status and note, the est_ names, est_ratio, fit_miss,
// then the err_ name of each of `errorColumns`. Every added column is named here, so
// that no two columns of an answer share a name, whatever the log's header
// holds: an added name keeps its form unless the header or an earlier added
// column has it, and is then followed by "_2", or the first "_N" after it
// that neither has ("note_2" beside a log's own "note"). The log's columns
// keep their names.
std::vector<std::string> AddedColumnNames(const RecordCells& header,
                                          const std::vector<std::size_t>& errorColumns,
                                          Units units = Units::Imperial);

}  // namespace sprintova::slips
