/*
 * Settles once what the rows of a log share, then turns one row at a time into its output text.
 * PlanLog builds the plan; AnswerRow reads it unchanged and writes only to its own result and the
 * worker's `run`. The prologue belongs before the rows' texts and the epilogue after them.
 */
#include "slips/answer_row.hpp"

#include "slips/csv_output.hpp"
#include "slips/json_output.hpp"
#include "slips/output_columns.hpp"
#include "slips/row_estimate.hpp"
#include "slips/run_picture.hpp"

namespace sprintova::slips {

// The plan keeps a pointer to `table`, which must outlive it. No picture folder is set here, so a
// plan draws no pictures until one is named.
LogPlan PlanLog(const CsvTable& table, LogLayout layout, const engine::TimingPair* fixedPair,
                OutputFormat format) {
  LogPlan plan;
  plan.table = &table;
  plan.layout = std::move(layout);
  plan.fixedPair = fixedPair;
  plan.format = format;
  // Reads plan.layout, since `layout` has been moved from.
  plan.errorColumns = ErrorColumns(plan.layout, fixedPair);
  if (format == OutputFormat::Json) plan.jsonKeys = JsonInputKeys(plan.layout);
  return plan;
}

std::string PicturePath(const LogPlan& plan, std::size_t rowNumber) {
  return plan.pictureFolder + "/row-" + std::to_string(rowNumber) + "." +
         PictureExtension(plan.pictureFormat);
}

AnsweredRow AnswerRow(const LogPlan& plan, std::size_t index, engine::SimulatedRun& run) {
  const std::vector<std::string>& cells = plan.table->rows[index];
  // The picture below is drawn from what this leaves in `run`, so it must come first.
  const RowResult row = EstimateRow(plan.layout, cells, plan.fixedPair, run);
  AnsweredRow answer;
  answer.status = row.status;
  answer.errors = row.errors;
  if (!plan.pictureFolder.empty() && row.status == RowStatus::Estimated) {
    const std::string path = PicturePath(plan, index + 1);
    answer.pictureError = WritePicture(path, plan.pictureFormat,
                                       PictureOfRow(plan.layout, cells, index + 1, row, run));
    // An empty message means the picture was written. A failure gets its path in front, and the
    // row's text is still made.
    if (!answer.pictureError.empty()) answer.pictureError = path + ": " + answer.pictureError;
  }
  if (plan.format == OutputFormat::Csv)
    AppendCsvRow(answer.text, cells, row, plan.errorColumns);
  else
    AppendJsonRow(answer.text, index + 1, plan.layout, plan.jsonKeys, cells, row);
  return answer;
}

std::string OutputPrologue(const LogPlan& plan) {
  if (plan.format == OutputFormat::Json) return std::string(JsonPrologue());
  std::string header;
  AppendCsvHeader(header, plan.layout, plan.errorColumns);
  return header;
}

std::string OutputEpilogue(const LogPlan& plan) {
  if (plan.format == OutputFormat::Json) return std::string(JsonEpilogue(plan.table->rows.size()));
  return {};
}

}  // namespace sprintova::slips
