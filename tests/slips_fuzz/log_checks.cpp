/*
 * Holds the program's answer to one log against what ReadCsv and MatchHeader make of the same
 * text. CheckLog runs them first: if either fails, the program must refuse with that reason, and
 * otherwise it is run three times, for CSV, JSON and a table. The CSV run comes first because
 * CheckCsv collects the row statuses that the exit status, CheckJson and CheckTable are then held
 * to. Failed checks gather in one LogOutcome instead of stopping the run.
 */
#include "log_checks.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "fuzz/dice.hpp"
#include "slips/answer/output_fields.hpp"
#include "slips/log/columns.hpp"
#include "slips/log/csv_records.hpp"
#include "slips/options.hpp"
#include "support/slips_run.hpp"

namespace sprintova::slips_fuzz {

namespace {

using slips::CsvTable;
using slips::LogLayout;
using slips::OutputFormat;
using test_support::SlipsRun;

void Fail(LogOutcome& outcome, std::string what) { outcome.failures.push_back(std::move(what)); }

// A log the program refuses: status 2, that one message, nothing written.
void CheckRefused(const SlipsRun& run, const std::string& message, LogOutcome& outcome) {
  // The three checks are independent, so one wrong refusal can report several failures.
  if (run.status != slips::kExitError)
    Fail(outcome, "a refused log gave status " + std::to_string(run.status));
  if (!run.answer.empty() || run.committed) Fail(outcome, "a refused log wrote an answer");
  // The whole of the messages is compared, so a second message fails too. The caller's text starts
  // with the line number: "1: x" is expected as "(standard input):1: x".
  if (run.messages != "sprintova-slips: (standard input):" + message + "\n")
    Fail(outcome, "a refused log said \"" + run.messages + "\"");
}

// A figure as written: the shortest text of a finite single.
bool IsNumberText(const std::string& text) {
  float value = 0;
  // The end must be the end of the text, so "1.5x" is no figure. An empty text or one beyond a
  // float's range gives an error, while "inf" parses and is turned away by isfinite.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Fills `statuses` with one entry per row, in order. It stays empty when the output does not read
// back or has another number of rows, which CheckLog tests for before using it.
void CheckCsv(const std::string& out, const CsvTable& log, std::size_t errorColumns,
              std::vector<std::string>& statuses, LogOutcome& outcome) {
  const auto read = slips::ReadCsv(out);
  if (!read.ok()) {
    Fail(outcome, "CSV output does not read back: line " +
                      std::to_string(read.failure().line.value_or(0)) + ": " +
                      read.failure().message);
    return;
  }
  const CsvTable& answer = *read;
  const std::size_t own = log.header.size();
  // The log's own columns come first, then three, the estimates, one more and the error columns.
  // With 4 columns in the log, the status is at index 5 and the figures start at index 7.
  const std::size_t width = own + 3 + slips::EstimateColumnNames().size() + 1 + errorColumns;
  if (answer.header.size() != width) Fail(outcome, "CSV header has the wrong width");
  if (answer.rows.size() != log.rows.size()) {
    Fail(outcome, "CSV output has " + std::to_string(answer.rows.size()) + " rows");
    return;
  }
  static const std::set<std::string> kStatuses = {"estimated", "refused", "missing", "bad input"};
  for (std::size_t r = 0; r < answer.rows.size(); ++r) {
    const std::vector<std::string>& row = answer.rows[r];
    const std::string where = "CSV row " + std::to_string(r + 1) + ": ";
    // Compares just the log's cells, which must open the answer's row unchanged; the added columns
    // come after them.
    if (!std::equal(log.rows[r].begin(), log.rows[r].end(), row.begin()))
      Fail(outcome, where + "the log's cells changed");
    const std::string& status = row[own + 1];
    // Kept even when the status is an unknown one, so that statuses[r] still belongs to row r.
    statuses.push_back(status);
    if (!kStatuses.count(status)) Fail(outcome, where + "status \"" + status + "\"");
    for (std::size_t c = own + 3; c < row.size(); ++c) {
      // An empty cell passes under every status, so an estimated row may lack some figures; a
      // filled one needs the status "estimated" and must be a number.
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
    // Rows count from 1 in the output. A missing "row" reads as 0, which matches no row.
    if (row.value("row", 0u) != r + 1 || row.value("status", "") != statuses[r] ||
        !row["input"].is_object() || !row["estimates"].is_object() || !row["errors"].is_object())
      Fail(outcome, "JSON row " + std::to_string(r + 1) + " differs from the CSV row");
  }
}

// A line for each row, numbered in order, with its status; the lines of
// figures and notes below a row start with blanks.
void CheckTable(const std::string& out, const std::vector<std::string>& statuses,
                LogOutcome& outcome) {
  std::istringstream lines(out);
  std::string line;
  if (!std::getline(lines, line) || line.find("row") == std::string::npos) {
    Fail(outcome, "the table has no header");
    return;
  }
  // The row's number ends where the header's "row" does.
  const std::size_t numberEnd = line.find("row") + 3;
  std::size_t next = 1;
  while (std::getline(lines, line)) {
    if (line.size() < numberEnd || line[numberEnd - 1] == ' ') continue;  // a note below its row
    // A character that is not blank stands at numberEnd - 1, so the search finds something and
    // `digits` is below numberEnd.
    const std::size_t digits = line.find_first_not_of(' ');
    // Stays 0 when no number can be read, which never equals `next`, as that starts at 1.
    std::size_t number = 0;
    std::from_chars(line.data() + digits, line.data() + numberEnd, number);
    // A line cut to a narrow terminal may have lost its status.
    const bool cut = line.size() >= 3 && line.compare(line.size() - 3, 3, "...") == 0;
    // The bound on `next` is tested before statuses[next - 1] is read, so a surplus row is
    // reported without reading past the end.
    if (number != next || next > statuses.size() ||
        (!cut && line.find(" " + statuses[next - 1]) == std::string::npos)) {
      Fail(outcome, "table line \"" + line.substr(0, 60) + "\" is not row " + std::to_string(next));
      // Stops at the first wrong line, since the lines after it would be counted from a wrong
      // place.
      return;
    }
    ++next;
  }
  // After the last row `next` is one beyond it: 3 rows leave it at 4, and a log without rows at 1.
  if (next != statuses.size() + 1) Fail(outcome, "the table lacks rows");
}

}  // namespace

LogOutcome CheckLog(std::string_view text, std::uint64_t seed) {
  LogOutcome outcome;
  // MakeRandomLog starts its dice from the plain seed; the changed one here keeps these choices
  // from repeating the draws that made the log.
  fuzz::Dice dice(seed ^ 0x5eed);
  slips::Options options = test_support::SlipsOptions(static_cast<unsigned>(dice.Between(1, 4)));
  if (!dice.Percent(60))
    options.pair = &slips::LogPairs()[dice.Below(slips::LogPairs().size())];

  // The log as a reader of its own takes it, to hold the program's answer
  // against.
  const auto read = slips::ReadCsv(text);
  if (!read.ok()) {
    const process::Failure* error = &read.failure();
    const std::size_t errorLine = error->line.value_or(0);
    // Lines end at a CR, a LF, or the two of them together.
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) ++lines;
    if (errorLine < 1 || errorLine > lines + 1)
      Fail(outcome, "error on line " + std::to_string(errorLine) + " of a log of " +
                        std::to_string(lines + 1));
    if (error->message.empty()) Fail(outcome, "an error without a message");
    // A header naming no column the program reads is the likelier cause
    // (a log read with the wrong delimiter), and is what the program names.
    slips::CsvScanner scanner;
    (void)scanner.Finish(text);
    // The failure is already known from ReadCsv, so the scan's own result is dropped and just the
    // header cells are used.
    const slips::RecordCells header = scanner.Header(text);
    const std::optional<process::Failure> unread = slips::HeaderNamingNoColumn(header);
    CheckRefused(test_support::RunSlipsOn(text, options),
                 unread && !header.empty()
                     ? "1: " + unread->message
                     : std::to_string(errorLine) + ": " + error->message,
                 outcome);
    return outcome;
  }
  const CsvTable& log = *read;
  // A fixed pair mostly of those whose two times the header has, so that
  // most logs asked for one are answered, and now and then any pair.
  if (options.pair != nullptr && !dice.OneIn(5)) {
    // The candidates come from this log's header, so the choice has to wait until the log is read.
    // When no pair fits, the one drawn earlier stays and a refusal is expected.
    std::vector<const slips::LogPair*> usable;
    for (const slips::LogPair& pair : slips::LogPairs())
      if (slips::MatchHeader(log.header, &pair).ok())
        usable.push_back(&pair);
    if (!usable.empty()) options.pair = usable[dice.Below(usable.size())];
  }
  // Set before the match, so that the early return below reports how far the log came; the return
  // above leaves it at Malformed.
  outcome.reached = LogOutcome::Reached::UnclearHeader;
  // The pair given here is the one the program gets in `options`; with different pairs the two
  // answers could not be compared.
  const auto matched = slips::MatchHeader(log.header, options.pair);
  if (!matched.ok()) {
    const process::Failure* unclear = &matched.failure();
    if (unclear->message.empty()) Fail(outcome, "a header refused without a message");
    CheckRefused(test_support::RunSlipsOn(text, options), "1: " + unclear->message, outcome);
    return outcome;
  }
  outcome.reached = LogOutcome::Reached::Answered;
  outcome.rows = log.rows.size();

  std::vector<std::string> statuses;
  const SlipsRun csv = test_support::RunSlipsOn(text, options);
  const std::size_t errorColumns =
      slips::ErrorColumns(*matched, options.pair).size();
  CheckCsv(csv.answer, log, errorColumns, statuses, outcome);
  // One bad row among many is enough to change the exit status expected of the whole run.
  const bool badInput = std::count(statuses.begin(), statuses.end(), "bad input") > 0;
  if (!csv.committed || csv.status != (badInput ? slips::kExitBadInput : slips::kExitAnswered))
    Fail(outcome, "status " + std::to_string(csv.status) + " for a log answered: " + csv.messages);
  outcome.estimated =
      static_cast<std::size_t>(std::count(statuses.begin(), statuses.end(), "estimated"));
  options.format = OutputFormat::Json;
  const SlipsRun json = test_support::RunSlipsOn(text, options);
  // The format may change just the answer: exit status and messages must equal those of the CSV
  // run.
  if (json.status != csv.status || json.messages != csv.messages)
    Fail(outcome, "JSON and CSV runs ended differently");
  // Skipped when CheckCsv gave up on a log with rows, as there are then no statuses to compare
  // with.
  if (statuses.size() == log.rows.size()) CheckJson(json.answer, statuses, outcome);
  options.format = OutputFormat::Table;
  test_support::SlipsWorld terminal;
  // Half the runs get a width between 10 and 200, where lines may be cut; CheckTable then does
  // without the status on a line ending in "...".
  terminal.answerColumns = dice.Percent(50) ? 0 : dice.Between(10, 200);
  const SlipsRun table = test_support::RunSlipsOn(text, options, terminal);
  if (table.status != csv.status || table.messages != csv.messages)
    Fail(outcome, "table and CSV runs ended differently");
  if (statuses.size() == log.rows.size()) CheckTable(table.answer, statuses, outcome);
  return outcome;
}

}  // namespace sprintova::slips_fuzz
