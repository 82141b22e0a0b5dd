#pragma once
// sprintova-slips run in the test's own process, through its seam: the log
// from a string, a few bytes at a time as a pipe gives it, the answer and
// standard error kept, a clock that moves as the test says, and whether
// standard error is a terminal.

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plot/painter.hpp"
#include "slips/log/log_input.hpp"
#include "slips/options.hpp"

namespace sprintova::test_support {

// A log given as text, handed out at most `chunk` bytes a read.
class TextSource final : public slips::ByteSource {
 public:
  explicit TextSource(std::string_view text, std::size_t chunk = 4096)
      : text_(text), chunk_(chunk) {}
  process::Result<std::size_t> Read(std::span<char> buffer) override;

 private:
  std::string_view text_;
  std::size_t chunk_;
};

struct SlipsWorld {
  bool standardErrorIsTerminal = false;
  bool answerOnStandardErrorsTerminal = false;
  std::size_t standardErrorColumns = 0;  // 0: not known
  bool standardErrorTakesEscapes = true;
  std::size_t answerColumns = 0;  // 0: the answer goes to no terminal
  // How far the clock moves at every reading of it; zero: it stands still.
  std::chrono::milliseconds tick{0};
  // The answer's writes fail beyond this many bytes, with `writeFailure`'s
  // reason: "No space left on device", unless told otherwise.
  std::optional<std::size_t> writableBytes;
  int writeFailure = ENOSPC;
  const plot::Painter* painter = nullptr;
};

struct SlipsRun {
  int status = -1;
  std::string answer;      // what was written to the answer, put in place or not
  bool committed = false;  // put in place
  std::string messages;    // standard error as written
};

// Options that read "-" and write "-" (a test changes what it needs).
slips::Options SlipsOptions(unsigned jobs = 1);

SlipsRun RunSlipsOn(std::string_view log, const slips::Options& options,
                    const SlipsWorld& world = {});

}  // namespace sprintova::test_support
