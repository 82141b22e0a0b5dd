// The slips' run of a log, for JavaScript: the log comes as text, the
// answer, the messages and the pictures go back as text, and nothing is
// written anywhere but in the module's own memory. One run of the page is
// a log of one row, so that its figures are those of sprintova-slips
// digit for digit; its picture is drawn by the SVG painter as the
// program's --plot draws it, into memory.

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "plot/svg_painter.hpp"
#include "process/messages.hpp"
#include "slips/files/output_file.hpp"
#include "slips/log/columns.hpp"
#include "slips/log/log_input.hpp"
#include "slips/options.hpp"
#include "slips/rows/pair_choice.hpp"
#include "slips/rows/row_estimate.hpp"
#include "slips/slips_program.hpp"

namespace {

using namespace sprintova;

// Tells the page how many rows are answered, so that its bar moves.
EM_JS(void, sprintova_rows_answered, (double rows), {
  if (Module["onRows"]) Module["onRows"](rows);
});

class TextSource final : public slips::ByteSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  process::Result<std::size_t> Read(std::span<char> buffer) override {
    const std::size_t n = std::min(buffer.size(), text_.size() - at_);
    std::memcpy(buffer.data(), text_.data() + at_, n);
    at_ += n;
    return n;
  }
  std::size_t ExpectedSize() const override { return text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

class TextAnswer final : public slips::AnswerOutput {
 public:
  explicit TextAnswer(std::string& text) : text_(text) {}
  process::Result<void> Write(std::string_view text) override {
    text_ += text;
    return {};
  }
  process::Result<void> Commit() override { return {}; }

 private:
  std::string& text_;
};

// What the last call left for the page to read: for the rows of a log
// answered in parts, also their texts one after another (kRows) and their
// tallies (kTallies).
enum Part { kAnswer, kMessages, kRunPicture, kSummaryPicture, kRows, kTallies, kParts };
std::array<std::string, kParts> parts;

// What the account and the picture of the log's errors take of a row, as
// one part of a log hands its rows to the run that joins the parts: the
// row's status, pair (its number in LogPairs() from 1, 0 for none), whether
// it was fitted at the grid's edge, its errors, and the size of its text.
struct RowTally {
  std::uint32_t textSize = 0;
  std::uint8_t status = 0;
  std::uint8_t pair = 0;
  std::uint8_t atGridEdge = 0;
  std::uint8_t unused = 0;
  std::uint32_t errorsGiven = 0;  // bit c for errors[c]
  std::array<float, slips::kRecognisedCount> errors{};
};
static_assert(std::is_trivially_copyable_v<RowTally>);
static_assert(slips::kRecognisedCount <= 32, "errorsGiven has a bit for each column");

RowTally TallyOf(const slips::RowResult& row, std::size_t textSize) {
  RowTally tally;
  tally.textSize = static_cast<std::uint32_t>(textSize);
  tally.status = static_cast<std::uint8_t>(row.status);
  tally.pair = row.pair == nullptr
                   ? 0
                   : static_cast<std::uint8_t>(row.pair - slips::LogPairs().data() + 1);
  tally.atGridEdge = row.calculation.fitAtGridEdge ? 1 : 0;
  for (std::size_t c = 0; c < slips::kRecognisedCount; ++c)
    if (row.errors[c]) {
      tally.errorsGiven |= std::uint32_t{1} << c;
      tally.errors[c] = *row.errors[c];
    }
  return tally;
}

void FillFromTally(const RowTally& tally, slips::RowResult& row) {
  row.status = static_cast<slips::RowStatus>(tally.status);
  row.pair = tally.pair == 0 ? nullptr : &slips::LogPairs()[tally.pair - 1];
  row.calculation.fitAtGridEdge = tally.atGridEdge != 0;
  for (std::size_t c = 0; c < slips::kRecognisedCount; ++c)
    if (tally.errorsGiven & (std::uint32_t{1} << c)) row.errors[c] = tally.errors[c];
}

// How a run shares its rows with others: which it takes from elsewhere, and
// what it does with each row it writes besides.
struct Sharing {
  std::function<bool(std::size_t, slips::RowResult&, std::string&)> answeredElsewhere;
  std::function<void(std::size_t, const slips::RowResult&, std::string_view)> rowWritten;
};

// `runPicture`: the picture of the first row with one is drawn, as
// sprintova-slips --plot draws row-1.svg of a log of one row.
int RunLog(std::string_view log, const slips::Options& options, bool summaryPicture,
           bool runPicture, const Sharing& sharing = {}) {
  // The messages are the program's, word for word, its name included.
  process::NameProgram("sprintova-slips");
  for (std::string& part : parts) part.clear();
  TextSource source(log);
  const plot::SvgPainter painter;
  const int status = slips::RunSlips(
      options, slips::ProgramIo{
                   .input = source,
                   .openOutput = []() -> process::Result<std::unique_ptr<slips::AnswerOutput>> {
                     return std::make_unique<TextAnswer>(parts[kAnswer]);
                   },
                   .standardError = [](std::string_view text) { parts[kMessages] += text; },
                   .standardErrorIsTerminal = false,
                   .answerOnStandardErrorsTerminal = false,
                   .meterTerminal = {},
                   .answerColumns = 0,
                   .now = [] { return slips::ProgressClock::now(); },
                   .painter = &painter,
                   .summaryPicture =
                       [&](const plot::SummaryPicture& picture) {
                         if (!summaryPicture) return;
                         const process::Result<void> painted = painter.PaintSummary(
                             picture, plot::PictureFormat::Svg, [](std::string_view svg) {
                               parts[kSummaryPicture] += svg;
                               return true;
                             });
                         // Never so for SVG into memory; were it so, the page
                         // would show the message and no half of a picture.
                         if (!painted.ok()) {
                           parts[kSummaryPicture].clear();
                           parts[kMessages] +=
                               process::MessageLine(process::FailureText(painted.failure()));
                         }
                       },
                   .rowPicture =
                       [&](std::size_t, const plot::RunPicture& picture) {
                         if (!runPicture || !parts[kRunPicture].empty()) return;
                         const process::Result<void> painted = painter.PaintRun(
                             picture, plot::PictureFormat::Svg, [](std::string_view svg) {
                               parts[kRunPicture] += svg;
                               return true;
                             });
                         if (!painted.ok()) parts[kRunPicture].clear();  // as for the summary
                       },
                   .answeredElsewhere = sharing.answeredElsewhere,
                   .rowWritten =
                       [&](std::size_t index, const slips::RowResult& row, std::string_view text) {
                         if (sharing.rowWritten) sharing.rowWritten(index, row, text);
                         sprintova_rows_answered(static_cast<double>(index + 1));
                       },
               });
  return status;
}

// A cell as CSV writes it: quoted, so that whatever was typed stays one cell.
std::string Quoted(std::string_view text) {
  std::string cell = "\"";
  for (char c : text) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
  return cell + "\"";
}

slips::CheckSet ChecksOf(int checks) {
  return checks == 1 ? slips::CheckSet::Model : slips::CheckSet::Dialogue;
}

// The options of a log's run, as the page names them; nullopt for a format
// or pair of no such name.
std::optional<slips::Options> LogOptions(const char* name, const char* format, const char* pair,
                                         int checks, int delimiter) {
  slips::Options options;
  options.input = name;
  const std::string_view formatName = format;
  if (formatName != "csv" && formatName != "json") return std::nullopt;
  options.format = formatName == "json" ? slips::OutputFormat::Json : slips::OutputFormat::Csv;
  if (std::string_view(pair) != "auto") {
    options.pair = slips::PairNamed(pair);
    if (options.pair == nullptr) return std::nullopt;
  }
  options.checks = ChecksOf(checks);
  options.delimiter = static_cast<char>(delimiter);
  return options;
}

}  // namespace

extern "C" {

// One run: the pair by its name ("60-1320", "1320-1320mph"), its two
// figures as typed, and the checks (0 the dialogue's, 1 the model's). The
// answer is CSV: a header and one row. Returns the exit status sprintova-slips would, or -1 for a
// pair of no such name.
EMSCRIPTEN_KEEPALIVE int sprintova_estimate(const char* pair, const char* first, const char* second,
                                            int checks) {
  const slips::LogPair* chosen = slips::PairNamed(pair);
  if (chosen == nullptr) return -1;
  // The pair's two columns by their keys, "1320ft,1320mph" for a time and trap.
  const std::array<std::size_t, 2> columns = slips::ColumnsOfPair(*chosen);
  const std::string log = std::string(slips::kRecognisedColumns[columns[0]].key) + "," +
                          std::string(slips::kRecognisedColumns[columns[1]].key) + "\n" +
                          Quoted(first) + "," + Quoted(second) + "\n";
  slips::Options options;
  options.input = "the run";
  options.pair = chosen;
  options.checks = ChecksOf(checks);
  return RunLog(log, options, false, true);
}

// A whole log of `length` bytes at `text`, named `name` in messages, its
// answer in `format` ("csv" or "json"), with `pair` ("auto" or a pair's
// name), the checks as above and the log's `delimiter`. Returns the exit
// status sprintova-slips would, or -1 for a format or pair of no such name.
EMSCRIPTEN_KEEPALIVE int sprintova_estimate_log(const char* text, int length, const char* name,
                                                const char* format, const char* pair, int checks,
                                                int delimiter) {
  const std::optional<slips::Options> options = LogOptions(name, format, pair, checks, delimiter);
  if (!options) return -1;
  return RunLog(std::string_view(text, static_cast<std::size_t>(length)), *options, true, false);
}

// One part of a log, as sprintova_estimate_log takes it: only rows `first`
// to `end` - 1 (from 0; to the last row for `end` < 0) are answered, and
// left as texts (kRows) and tallies (kTallies) for
// sprintova_join_log_rows. Returns what sprintova_estimate_log would.
EMSCRIPTEN_KEEPALIVE int sprintova_estimate_log_rows(const char* text, int length, const char* name,
                                                     const char* format, const char* pair,
                                                     int checks, int delimiter, int first,
                                                     int end) {
  const std::optional<slips::Options> options = LogOptions(name, format, pair, checks, delimiter);
  if (!options) return -1;
  const auto ours = [first, end](std::size_t index) {
    return index >= static_cast<std::size_t>(first) &&
           (end < 0 || index < static_cast<std::size_t>(end));
  };
  const Sharing sharing{
      .answeredElsewhere = [&](std::size_t index, slips::RowResult&,
                               std::string&) { return !ours(index); },
      .rowWritten =
          [&](std::size_t index, const slips::RowResult& row, std::string_view rowText) {
            if (!ours(index)) return;
            parts[kRows] += rowText;
            const RowTally tally = TallyOf(row, rowText.size());
            parts[kTallies].append(reinterpret_cast<const char*>(&tally), sizeof tally);
          },
  };
  return RunLog(std::string_view(text, static_cast<std::size_t>(length)), *options, false, false,
                sharing);
}

// The whole log answered as sprintova_estimate_log answers it, its rows
// taken from the parts that sprintova_estimate_log_rows answered, joined in
// order: their texts (`rowsLength` bytes at `rows`) and tallies (at
// `tallies`, `talliesLength` bytes). Rows beyond them are answered here.
EMSCRIPTEN_KEEPALIVE int sprintova_join_log_rows(const char* text, int length, const char* name,
                                                 const char* format, const char* pair, int checks,
                                                 int delimiter, const char* rows, int rowsLength,
                                                 const char* tallies, int talliesLength) {
  const std::optional<slips::Options> options = LogOptions(name, format, pair, checks, delimiter);
  if (!options) return -1;
  std::vector<RowTally> given(static_cast<std::size_t>(talliesLength) / sizeof(RowTally));
  std::memcpy(given.data(), tallies, given.size() * sizeof(RowTally));
  std::vector<std::size_t> starts;  // of each row's text
  starts.reserve(given.size());
  std::size_t at = 0;
  for (const RowTally& tally : given) {
    starts.push_back(at);
    at += tally.textSize;
  }
  if (at > static_cast<std::size_t>(rowsLength)) return -1;
  const Sharing sharing{
      .answeredElsewhere =
          [&](std::size_t index, slips::RowResult& row, std::string& rowText) {
            if (index >= given.size()) return false;
            FillFromTally(given[index], row);
            rowText.assign(rows + starts[index], given[index].textSize);
            return true;
          },
      .rowWritten = {},
  };
  return RunLog(std::string_view(text, static_cast<std::size_t>(length)), *options, true, false,
                sharing);
}

// What the last call left: 0 the answer, 1 the messages for standard
// error, 2 the run's picture, 3 the log's summary picture, 4 and 5 the texts
// and tallies of a part's rows.
EMSCRIPTEN_KEEPALIVE const char* sprintova_part(int which) { return parts.at(which).data(); }
EMSCRIPTEN_KEEPALIVE int sprintova_part_size(int which) {
  return static_cast<int>(parts.at(which).size());
}

}  // extern "C"
