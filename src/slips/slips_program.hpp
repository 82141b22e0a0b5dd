#pragma once
// One run of sprintova-slips once its options are read: the log in, every
// row answered, the answer out, the summary on standard error. The run
// meets the world only through ProgramIo, so that a test can stand in for
// any part of it: the log's bytes, where the answer goes, standard error and
// whether it is a terminal, the clock and the drawing of pictures.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "plot/painter.hpp"
#include "process/failure.hpp"
#include "slips/answer/progress.hpp"
#include "slips/files/output_file.hpp"
#include "slips/log/log_input.hpp"
#include "slips/options.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

struct ProgramIo {
  ByteSource& input;  // the log's bytes
  // Opens where the answer goes: called once the log is read and found
  // sound, so that a log that is not leaves no file behind.
  std::function<process::Result<std::unique_ptr<AnswerOutput>>()> openOutput;
  // Takes text for standard error as it stands: the messages' lines, and
  // the progress meter with its carriage returns and erasures.
  std::function<void(std::string_view)> standardError;
  bool standardErrorIsTerminal = false;
  // Whether the answer goes to the terminal that standard error is, where
  // a progress meter would run into it.
  bool answerOnStandardErrorsTerminal = false;
  MeterTerminal meterTerminal;  // standard error's width, and its escapes
  // The width of the terminal the answer goes to, for the table's notes;
  // 0 when it goes to no terminal.
  std::size_t answerColumns = 0;
  std::function<ProgressClock::time_point()> now;  // the progress meter's clock
  const plot::Painter* painter = nullptr;          // draws the pictures of --plot
  // Where no files are written (a web page): takes the picture of the log's
  // errors, when there is one, once every row is answered.
  std::function<void(const plot::SummaryPicture&)> summaryPicture;
  // Where no files are written (a web page): takes the picture of each row
  // that has one, on the worker that answered the row, as it is drawn.
  std::function<void(std::size_t rowNumber, const plot::RunPicture& picture)> rowPicture;
  // Where rows are answered elsewhere and only joined here, as a web page
  // answers a log in several workers: called on a worker before row
  // `index` (from 0) is worked on, it either gives the row's result and its
  // text in the answer and returns true, or returns false and the row is
  // answered here. What it gives must be what the row would give here, as
  // far as the account and the picture of the errors take it.
  std::function<bool(std::size_t index, RowResult& result, std::string& text)> answeredElsewhere;
  // Told of each row as it is written, in order: as the meter is, and with
  // what the row gave, so that rows answered here can be joined elsewhere.
  std::function<void(std::size_t index, const RowResult& result, std::string_view text)> rowWritten;
};

// Returns the exit status (options.hpp).
int RunSlips(const Options& options, const ProgramIo& io);

// The run as the program makes it: the log from its file or standard input,
// the answer to standard output or its file, standard error, the steady
// clock, and the pictures drawn by `painter`. `standardOutputClosed`:
// standard output was closed at start, so an answer there is lost.
int RunSlips(const Options& options, const plot::Painter& painter, bool standardOutputClosed);

}  // namespace sprintova::slips
