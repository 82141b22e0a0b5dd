#include "slips/slips_program.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/run_records.hpp"
#include "process/failure.hpp"
#include "process/messages.hpp"
#include "slips/answer/answer_formats.hpp"
#include "slips/answer/standard_streams.hpp"
#include "slips/answer/summary.hpp"
#include "slips/files/picture_files.hpp"
#include "slips/log/columns.hpp"
#include "slips/pictures/log_errors.hpp"
#include "slips/pictures/row_picture.hpp"
#include "slips/rows/row_estimate.hpp"
#include "slips/rows/row_scheduler.hpp"

namespace sprintova::slips {

namespace {

// The run's messages, each written by the one writer to the run's standard
// error: even a run out of memory can still say so.
class Messages {
 public:
  explicit Messages(const std::function<void(std::string_view)>& write) : write_(write) {}

  void Tell(std::string_view message) const { process::WriteMessageLine(message, write_); }

 private:
  const std::function<void(std::string_view)>& write_;
};

// Thrown by the delivery of a row once the output has failed, so that the
// workers stop instead of answering rows that can no longer be written.
struct OutputFailed : std::runtime_error {
  explicit OutputFailed(process::Failure why)
      : std::runtime_error("output failed"), failure(std::move(why)) {}
  process::Failure failure;
};

// Thrown by the delivery of a row whose picture could not be written, so
// that the workers stop: the run fails, and the output is not put in place.
struct PictureFailed : std::runtime_error {
  explicit PictureFailed(process::Failure why)
      : std::runtime_error("picture failed"), failure(std::move(why)) {}
  process::Failure failure;
};

// What each worker keeps from row to row.
struct RowWorker {
  engine::SimulatedRun run;  // four arrays of 2001 singles
  RecordCells cells;
};

// One row answered, waiting for its turn to be written.
struct RowAnswer {
  RowResult result;
  std::string text;
  // The text of a row too long to be held whole is made as it is written,
  // piece by piece: a row of millions of columns takes more than the log's
  // text of it, above all in JSON, where each cell has its key.
  bool madeWhenWritten = false;
  std::optional<process::Failure> pictureFailure;
};

// The bytes of row `index`'s record in the log.
std::size_t RecordBytes(const LogText& log, std::size_t index) {
  const RecordSpan span = log.index.records[index];
  return span.end - span.begin;
}

// About what a row's text holds, on average over the log.
std::size_t MeanRowBytes(const LogText& log, const LogPlan& plan) {
  if (log.rows() == 0) return 0;
  const std::size_t records = log.index.records.back().end - log.index.records.front().begin;
  return plan.answer->RowBytes(records / log.rows());
}

// The work on one row, done on whichever worker takes it: the row's cells
// read from the log's text, the row estimated, its picture drawn when
// pictures are asked for, and its text in the output's format.
struct RowWork {
  const LogText& log;
  const LogPlan& plan;
  const std::optional<PictureFiles>& pictures;
  const ProgramIo& io;

  RowAnswer operator()(std::size_t index, RowWorker& worker) const {
    const std::size_t rowNumber = index + 1;
    RowAnswer answer;
    if (io.answeredElsewhere && io.answeredElsewhere(index, answer.result, answer.text))
      return answer;
    log.Cells(index, worker.cells);
    answer.result = EstimateRow(plan.layout, worker.cells, plan.fixedPair, worker.run, plan.checks);
    if (pictures && HasFigures(answer.result))
      if (const process::Result<void> drawn = WritePicture(
              *pictures, rowNumber,
              PictureOfRow(plan.layout, worker.cells, rowNumber, answer.result, worker.run));
          !drawn.ok())
        answer.pictureFailure = drawn.failure();
    if (io.rowPicture && HasFigures(answer.result))
      io.rowPicture(rowNumber,
                    PictureOfRow(plan.layout, worker.cells, rowNumber, answer.result, worker.run));
    // A caller that takes each row's text as it is written (io.rowWritten)
    // gets it whole, however long.
    if (!io.rowWritten && plan.answer->RowBytes(RecordBytes(log, index)) > kBytesAheadPerWorker) {
      // Its cells are read again where it is written: the worker's are let
      // go meanwhile.
      answer.madeWhenWritten = true;
      worker.cells = RecordCells();
    } else {
      answer.text = plan.answer->Row(rowNumber, worker.cells, answer.result);
    }
    return answer;
  }
};

// Whether the log writes its numbers with a decimal comma, so that the
// answer writes its own so: the first of its recognised cells that holds a
// decimal mark, in the first rows, tells.
bool WritesDecimalCommas(const LogText& log, const LogLayout& layout) {
  constexpr std::size_t kRowsLooked = 100;
  RecordCells cells;
  for (std::size_t row = 0; row < log.rows() && row < kRowsLooked; ++row) {
    log.Cells(row, cells);
    for (const std::optional<std::size_t>& column : layout.inputColumn) {
      if (!column || *column >= cells.size()) continue;
      const std::string_view cell = cells[*column];
      if (cell.find(',') != std::string_view::npos) return true;
      if (cell.find('.') != std::string_view::npos) return false;
    }
  }
  return false;
}

using process::Failure;
using process::Result;

// A failure of the log's, told with its name.
Failure InTheLog(Failure failure, const std::string& inputName) {
  failure.path = inputName;
  return failure;
}

// The log read whole and indexed, or why it could not be.
Result<LogText> ReadInput(const Options& options, const ProgramIo& io,
                          const std::string& inputName) {
  Result<LogText> read = ReadLog(io.input, options.delimiter);
  if (!read.ok()) return InTheLog(read.failure(), inputName);
  return read;
}

// The log's columns as its header names them. The header's cells view the
// log's text: a header of millions of columns is held once, as its text.
Result<LogLayout> LayoutOf(const LogText& log, const Options& options,
                           const std::string& inputName) {
  Result<LogLayout> matched = MatchHeader(log.Header(), options.pair, options.track);
  if (!matched.ok()) return InTheLog(matched.failure(), inputName);
  return matched;
}

// Where the rows' pictures go, when they are asked for, made ready to be
// drawn into.
Result<std::optional<PictureFiles>> PicturesAskedFor(const Options& options, const ProgramIo& io) {
  if (options.plotFolder.empty()) return std::optional<PictureFiles>();
  if (io.painter == nullptr) throw std::logic_error("pictures asked for, and no painter");
  if (PictureWorkersThatFit(options.jobs) == 0)
    return Failure{"--plot: too few files may be open at once (ulimit -n) to draw the pictures"};
  if (const Result<void> made = MakePictureFolder(options.plotFolder); !made.ok())
    return made.failure();
  if (const Result<void> ready = io.painter->Ready(); !ready.ok()) return ready.failure();
  return std::optional<PictureFiles>(PictureFiles{options.plotFolder, options.plotFormat, io.painter});
}

// Writes the text that `make` makes, handing it to the output piece by
// piece, until the output fails: `written` says how the writing went so
// far, and how it went once this is written.
void WriteInPieces(AnswerOutput& output, Result<void>& written,
                   const std::function<std::string(const Spill&)>& make) {
  const Spill spill = [&](std::string& text) {
    if (written.ok()) written = output.Write(text);
    text.clear();
  };
  const std::string rest = make(spill);
  if (written.ok()) written = output.Write(rest);
}

// A failure of the answer's output, named as messages name the output.
Failure OfOutput(Failure failure, const std::string& outputName) {
  failure.path = outputName;
  return failure;
}

// Every row answered and written, in order, with its picture when pictures
// are asked for, and the summary picture after them. `written`: how the
// prologue's write went. Even where it failed, the workers start, and the
// first row's delivery tells the failure, so the pictures of the rows
// taken meanwhile are drawn as before.
Result<void> AnswerRows(const Options& options, const ProgramIo& io, const LogText& log,
                        const LogPlan& plan, const std::optional<PictureFiles>& pictures,
                        AnswerOutput& output, Result<void> written, const std::string& outputName,
                        Summary& summary, const std::string& inputName) {
  LogErrors logErrors{log.rows(), {}};  // for the summary picture
  const bool meterShown =
      io.standardErrorIsTerminal && !io.answerOnStandardErrorsTerminal && !options.quiet;
  ProgressMeter meter(log.rows(), meterShown, io.standardError, io.now(), io.meterTerminal);
  RecordCells cells;  // a row's, whose text is made as it is written
  // Each row written as soon as it and all before it are answered.
  const auto write = [&](std::size_t index, RowAnswer& answer) {
    if (answer.pictureFailure) throw PictureFailed(*answer.pictureFailure);
    if (written.ok() && answer.madeWhenWritten) {
      log.Cells(index, cells);
      WriteInPieces(output, written, [&](const Spill& spill) {
        return plan.answer->Row(index + 1, cells, answer.result, spill);
      });
    } else if (written.ok()) {
      written = output.Write(answer.text);
    }
    if (!written.ok()) throw OutputFailed(OfOutput(written.failure(), outputName));
    AddToSummary(summary, answer.result);
    if (pictures || io.summaryPicture) AddToLogErrors(logErrors, index + 1, answer.result);
    meter.Update(index + 1, io.now());
    if (io.rowWritten) io.rowWritten(index, answer.result, answer.text);
  };
  try {
    const unsigned jobs = pictures ? PictureWorkersThatFit(options.jobs) : options.jobs;
    RunInOrder<RowWorker>(log.rows(), jobs, RowWork{log, plan, pictures, io}, write,
                          MeanRowBytes(log, plan));
  } catch (const OutputFailed& failure) {
    meter.Finish();
    return failure.failure;
  } catch (const PictureFailed& failure) {
    meter.Finish();
    return failure.failure;
  }
  meter.Finish();
  if (!written.ok()) return OfOutput(written.failure(), outputName);  // a log of no rows
  if (pictures)
    if (const auto picture = SummaryPictureOf(logErrors, summary, inputName))
      if (const Result<void> drawn = WriteSummaryPicture(*pictures, *picture); !drawn.ok())
        return drawn.failure();
  if (io.summaryPicture)
    if (const auto picture = SummaryPictureOf(logErrors, summary, inputName))
      io.summaryPicture(*picture);
  return {};
}

int Run(const Options& options, const ProgramIo& io, const Messages& messages) {
  const auto told = [&](const Failure& failure) {
    // Whoever read the answer has all they wanted of it, as `head` has.
    if (failure.systemError == EPIPE) return kExitAnswered;
    messages.Tell(process::FailureText(failure));
    return kExitError;
  };
  const std::string inputName = NameInMessages(options.input, Stream::Input);
  Result<LogText> log = ReadInput(options, io, inputName);
  if (!log.ok()) return told(log.failure());
  Result<LogLayout> layout = LayoutOf(*log, options, inputName);
  if (!layout.ok()) return told(layout.failure());
  for (const std::string& warning : layout->warnings) messages.Tell(inputName + ":1: " + warning);
  layout->decimalComma = options.delimiter != ',';
  const bool answerInDecimalCommas = layout->decimalComma && WritesDecimalCommas(*log, *layout);
  const LogPlan plan =
      PlanLog(std::move(*layout), options, answerInDecimalCommas, log->rows(), io.answerColumns);
  Result<std::optional<PictureFiles>> pictures = PicturesAskedFor(options, io);
  if (!pictures.ok()) return told(pictures.failure());

  const std::string outputName = NameInMessages(options.output, Stream::Output);
  const Result<std::unique_ptr<AnswerOutput>> opened = io.openOutput();
  if (!opened.ok()) return told(OfOutput(opened.failure(), outputName));
  AnswerOutput& output = **opened;
  Summary summary;
  Result<void> prologue;
  WriteInPieces(output, prologue, [&](const Spill& spill) { return plan.answer->Prologue(spill); });
  // On a failure of a picture, the output is never put in place.
  if (const Result<void> answered = AnswerRows(options, io, *log, plan, *pictures, output, prologue,
                                               outputName, summary, inputName);
      !answered.ok())
    return told(answered.failure());
  if (const Result<void> written = output.Write(plan.answer->Epilogue(log->rows())); !written.ok())
    return told(OfOutput(written.failure(), outputName));
  if (const Result<void> committed = output.Commit(); !committed.ok())
    return told(OfOutput(committed.failure(), outputName));
  if (!options.quiet)
    for (const std::string& line : SummaryLines(summary, options.units)) messages.Tell(line);
  return RowsWith(summary, RowStatus::BadInput) > 0 ? kExitBadInput : kExitAnswered;
}

}  // namespace

int RunSlips(const Options& options, const ProgramIo& io) {
  const Messages messages(io.standardError);
  try {
    return Run(options, io, messages);
  } catch (const std::bad_alloc&) {
    // Everything the run held is let go by now: the answer's temporary file
    // is removed, and the meter erased.
    messages.Tell("out of memory");
    return kExitError;
  }
}

namespace {

// The width of the terminal the answer goes to, if it goes to one.
std::size_t AnswerColumns(const Options& options) {
  if (!IsStandardStream(options.output) || !IsTerminal(STDOUT_FILENO)) return 0;
  constexpr std::size_t kAssumedColumns = 80;
  const std::size_t columns = TerminalColumns(STDOUT_FILENO);
  return columns == 0 ? kAssumedColumns : columns;
}

}  // namespace

int RunSlips(const Options& options, const plot::Painter& painter, bool standardOutputClosed) {
  InputFile input(options.input);
  return RunSlips(
      options,
      ProgramIo{
          .input = input,
          .openOutput = [&]() -> Result<std::unique_ptr<AnswerOutput>> {
            Result<std::unique_ptr<OutputFile>> file =
                OutputFile::Open(options.output, Placement::Answer, standardOutputClosed,
                                 IdentityOf(input.descriptor()));
            if (!file.ok()) return file.failure();
            return std::move(*file);
          },
          .standardError =
              [](std::string_view text) {
                std::fwrite(text.data(), 1, text.size(), stderr);
                std::fflush(stderr);
              },
          .standardErrorIsTerminal = IsTerminal(STDERR_FILENO),
          .answerOnStandardErrorsTerminal =
              AnswerOnTerminal(options.output, STDERR_FILENO),
          .meterTerminal = {[] { return TerminalColumns(STDERR_FILENO); }, TerminalTakesEscapes()},
          .answerColumns = AnswerColumns(options),
          .now = [] { return ProgressClock::now(); },
          .painter = &painter,
          .summaryPicture = {},
          .rowPicture = {},
          .answeredElsewhere = {},
          .rowWritten = {},
      });
}

}  // namespace sprintova::slips
