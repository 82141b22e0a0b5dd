#include "slips/slips_program.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "slips/answer_text.hpp"
#include "slips/columns.hpp"
#include "slips/csv_reader.hpp"
#include "slips/input_file.hpp"
#include "slips/output_file.hpp"
#include "slips/picture_files.hpp"
#include "slips/progress.hpp"
#include "slips/row_estimate.hpp"
#include "slips/row_picture.hpp"
#include "slips/row_scheduler.hpp"
#include "slips/summary.hpp"

namespace sprintova::slips {

namespace {

void Tell(std::string_view message) {
  std::fprintf(stderr, "sprintova-slips: %.*s\n", static_cast<int>(message.size()), message.data());
}

void DrawOnStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// Thrown by the delivery of a row once the output has failed, so that the
// workers stop instead of answering rows that can no longer be written.
struct OutputFailed : std::runtime_error {
  OutputFailed() : std::runtime_error("output failed") {}
};

// Thrown by the delivery of a row whose picture could not be written: the
// run stops, and the output is not put in place.
struct PictureFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};


// What each worker keeps from row to row.
struct RowWorker {
  engine::SimulatedRun run;  // four arrays of 2001 singles
};

// One row answered, waiting for its turn to be written.
struct RowAnswer {
  RowResult result;
  std::string text;
  std::optional<std::string> pictureFailure;
};

}  // namespace

int RunSlips(const Options& options, const plot::Painter& painter) {
  const std::string inputName = NameInMessages(options.input, Stream::Input);
  std::variant<CsvTable, CsvError> read;
  {
    std::variant<std::string, InputError> text = ReadWholeInput(options.input);
    if (const auto* failure = std::get_if<InputError>(&text)) {
      Tell(inputName + ": " + failure->message);
      return kExitError;
    }
    read = ReadCsv(std::get<std::string>(text));
  }
  if (const auto* malformed = std::get_if<CsvError>(&read)) {
    Tell(inputName + ":" + std::to_string(malformed->line) + ": " + malformed->message);
    return kExitError;
  }
  CsvTable& table = std::get<CsvTable>(read);
  std::variant<LogLayout, LayoutError> matched = MatchHeader(std::move(table.header));
  if (const auto* unclear = std::get_if<LayoutError>(&matched)) {
    Tell(inputName + ":1: " + unclear->message);
    return kExitError;
  }
  const LogPlan plan =
      PlanLog(std::move(std::get<LogLayout>(matched)), options.pair, options.format);
  std::optional<PictureFiles> pictures;
  if (!options.plotFolder.empty()) {
    if (const std::optional<std::string> failed = MakePictureFolder(options.plotFolder)) {
      Tell(options.plotFolder + ": " + *failed);
      return kExitError;
    }
    pictures = PictureFiles{options.plotFolder, options.plotFormat, &painter};
  }

  OutputFile output(options.output);
  if (output.error()) {
    Tell(NameInMessages(options.output, Stream::Output) + ": " + *output.error());
    return kExitError;
  }
  output.Write(OutputPrologue(plan));
  Summary summary;
  ProgressMeter meter(table.rows.size(), isatty(STDERR_FILENO) == 1, DrawOnStandardError,
                      ProgressClock::now());
  try {
    RunInOrder<RowWorker>(
        table.rows.size(), options.jobs,
        [&](std::size_t index, RowWorker& worker) {
          const std::vector<std::string>& cells = table.rows[index];
          RowAnswer answer;
          answer.result = EstimateRow(plan.layout, cells, plan.fixedPair, worker.run);
          if (pictures && answer.result.status == RowStatus::Estimated)
            answer.pictureFailure = WritePicture(
                *pictures, index + 1,
                PictureOfRow(plan.layout, cells, index + 1, answer.result, worker.run));
          answer.text = RowText(plan, index + 1, cells, answer.result);
          return answer;
        },
        [&](std::size_t index, RowAnswer& answer) {
          if (answer.pictureFailure) throw PictureFailed(*answer.pictureFailure);
          output.Write(answer.text);
          if (output.error()) throw OutputFailed();
          AddToSummary(summary, answer.result);
          meter.Update(index + 1, ProgressClock::now());
        });
  } catch (const OutputFailed&) {
    // Told below, with the output's own reason.
  } catch (const PictureFailed& failure) {
    meter.Finish();
    Tell(failure.what());
    return kExitError;  // the output is never put in place
  }
  meter.Finish();
  output.Write(OutputEpilogue(plan, table.rows.size()));
  if (!output.Commit()) {
    Tell(NameInMessages(options.output, Stream::Output) + ": " + output.error().value_or("cannot be written"));
    return kExitError;
  }
  for (const std::string& line : SummaryLines(summary)) Tell(line);
  return RowsWith(summary, RowStatus::BadInput) > 0 ? kExitBadInput : kExitAnswered;
}

}  // namespace sprintova::slips
