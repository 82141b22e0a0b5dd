#include "log_checks.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

#include "fuzz/dice.hpp"
#include "engine/run_records.hpp"
#include "slips/answer_text.hpp"
#include "slips/columns.hpp"
#include "slips/csv_reader.hpp"
#include "slips/output_fields.hpp"
#include "slips/row_estimate.hpp"
#include "slips/row_scheduler.hpp"

namespace sprintova::slips_fuzz {

namespace {

using slips::CsvTable;
using slips::LogPlan;
using slips::OutputFormat;

void Fail(LogOutcome& outcome, std::string what) { outcome.failures.push_back(std::move(what)); }

struct Answered {
  std::string text;
  slips::RowStatus status;
};

// Every row through RunInOrder, checking that each comes once, in order.
std::string Answer(const CsvTable& log, const LogPlan& plan, unsigned jobs, LogOutcome& outcome) {
  std::string out = slips::OutputPrologue(plan);
  std::size_t next = 0;
  slips::RunInOrder<engine::SimulatedRun>(
      log.rows.size(), jobs,
      [&](std::size_t index, engine::SimulatedRun& run) {
        const slips::RowResult row = EstimateRow(plan.layout, log.rows[index], plan.fixedPair, run);
        return Answered{RowText(plan, index + 1, log.rows[index], row), row.status};
      },
      [&](std::size_t index, Answered& answer) {
        if (index != next) Fail(outcome, "row " + std::to_string(index) + " came out of order");
        next = index + 1;
        if (answer.text.empty()) Fail(outcome, "row " + std::to_string(index) + " has no text");
        if (plan.format == OutputFormat::Csv && answer.status == slips::RowStatus::Estimated)
          ++outcome.estimated;
        out += answer.text;
      });
  if (next != log.rows.size())
    Fail(outcome, std::to_string(next) + " of " + std::to_string(log.rows.size()) +
                      " rows answered");
  return out + slips::OutputEpilogue(plan, log.rows.size());
}

// A figure as written: the shortest text of a finite single.
bool IsNumberText(const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

void CheckCsv(const std::string& out, const CsvTable& log, const LogPlan& plan,
              std::vector<std::string>& statuses, LogOutcome& outcome) {
  const auto read = slips::ReadCsv(out);
  if (const auto* error = std::get_if<slips::CsvError>(&read)) {
    Fail(outcome, "CSV output does not read back: line " + std::to_string(error->line) + ": " +
                      error->message);
    return;
  }
  const CsvTable& answer = std::get<CsvTable>(read);
  const std::size_t own = plan.layout.header.size();
  const std::size_t width =
      own + 3 + slips::EstimateColumnNames().size() + plan.errorColumns.size();
  if (answer.header.size() != width) Fail(outcome, "CSV header has the wrong width");
  if (answer.rows.size() != log.rows.size()) {
    Fail(outcome, "CSV output has " + std::to_string(answer.rows.size()) + " rows");
    return;
  }
  static const std::set<std::string> kStatuses = {"estimated", "refused", "missing", "bad input"};
  for (std::size_t r = 0; r < answer.rows.size(); ++r) {
    const std::vector<std::string>& row = answer.rows[r];
    const std::string where = "CSV row " + std::to_string(r + 1) + ": ";
    if (!std::equal(log.rows[r].begin(), log.rows[r].end(), row.begin()))
      Fail(outcome, where + "the log's cells changed");
    const std::string& status = row[own + 1];
    statuses.push_back(status);
    if (!kStatuses.count(status)) Fail(outcome, where + "status \"" + status + "\"");
    for (std::size_t c = own + 3; c < row.size(); ++c) {
      if (row[c].empty()) continue;
      if (status != "estimated") Fail(outcome, where + answer.header[c] + " without an estimate");
      if (!IsNumberText(row[c])) Fail(outcome, where + answer.header[c] + " is \"" + row[c] + "\"");
    }
  }
}

void CheckJson(const std::string& out, const std::vector<std::string>& statuses,
               LogOutcome& outcome) {
  nlohmann::json rows;
  try {
    rows = nlohmann::json::parse(out);
  } catch (const nlohmann::json::exception& error) {
    Fail(outcome, std::string("JSON output does not parse: ") + error.what());
    return;
  }
  if (!rows.is_array() || rows.size() != statuses.size()) {
    Fail(outcome, "JSON output is not an array of every row");
    return;
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const nlohmann::json& row = rows[r];
    if (row.value("row", 0u) != r + 1 || row.value("status", "") != statuses[r] ||
        !row["input"].is_object() || !row["estimates"].is_object() || !row["errors"].is_object())
      Fail(outcome, "JSON row " + std::to_string(r + 1) + " differs from the CSV row");
  }
}

}  // namespace

LogOutcome CheckLog(std::string_view text, std::uint64_t seed) {
  LogOutcome outcome;
  const auto read = slips::ReadCsv(text);
  if (const auto* error = std::get_if<slips::CsvError>(&read)) {
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (error->line < 1 || error->line > lines + 1)
      Fail(outcome, "error on line " + std::to_string(error->line) + " of a log of " +
                        std::to_string(lines + 1));
    if (error->message.empty()) Fail(outcome, "an error without a message");
    return outcome;
  }
  const CsvTable& log = std::get<CsvTable>(read);
  outcome.reached = LogOutcome::Reached::UnclearHeader;
  const auto matched = slips::MatchHeader(log.header);
  if (const auto* unclear = std::get_if<slips::LayoutError>(&matched)) {
    if (unclear->message.empty()) Fail(outcome, "a header refused without a message");
    return outcome;
  }
  outcome.reached = LogOutcome::Reached::Answered;
  outcome.rows = log.rows.size();

  fuzz::Dice dice(seed ^ 0x5eed);
  const engine::TimingPair* pair =
      dice.Percent(60) ? nullptr
                       : &engine::kTimingPairs[dice.Below(std::size(engine::kTimingPairs))];
  const unsigned jobs = static_cast<unsigned>(dice.Between(1, 4));
  const slips::LogLayout& layout = std::get<slips::LogLayout>(matched);
  std::vector<std::string> statuses;
  const LogPlan csv = slips::PlanLog(layout, pair, OutputFormat::Csv);
  CheckCsv(Answer(log, csv, jobs, outcome), log, csv, statuses, outcome);
  const LogPlan json = slips::PlanLog(layout, pair, OutputFormat::Json);
  if (statuses.size() == log.rows.size())
    CheckJson(Answer(log, json, jobs, outcome), statuses, outcome);
  return outcome;
}

}  // namespace sprintova::slips_fuzz
