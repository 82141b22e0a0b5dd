/*
 * Derives the names of the est_ and err_ columns from the engine's field table and the recognised
 * columns, and picks which measured columns get an error column.
 */
#include "slips/output_columns.hpp"

#include "engine/estimate_fields.hpp"

namespace sprintova::slips {

// Built at the first call and kept for the life of the program, so the reference stays valid.
const std::vector<std::string>& EstimateColumnNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const engine::EstimateField& field : engine::kEstimateFields)
      all.push_back("est_" + std::string(field.key));
    all.push_back("est_ratio");
    return all;
  }();
  return names;
}

std::string ErrorColumnName(std::size_t recognised) {
  return "err_" + std::string(kRecognisedColumns[recognised].key);
}

std::vector<std::size_t> ErrorColumns(const LogLayout& layout,
                                      const engine::TimingPair* fixedPair) {
  std::vector<std::size_t> columns;
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    if (!layout.inputColumn[i]) continue;
    const float engine::EnteredTimes::*entered = EnteredField(kRecognisedColumns[i]);
    // A column without an entered time matches neither mark and keeps its error column. With no
    // fixed pair nothing is dropped, since any time may go unused.
    const bool alwaysUsed =
        fixedPair != nullptr && entered != nullptr &&
        (entered == fixedPair->nearMark->entered || entered == fixedPair->farMark->entered);
    if (!alwaysUsed) columns.push_back(i);
  }
  return columns;
}

}  // namespace sprintova::slips
