/*
 * Runs the slips program inside the test process and collects what it produces. RunSlipsOn feeds
 * the log through a TextSource, hands RunSlips callbacks built from the SlipsWorld, and returns
 * one SlipsRun. The answer object and the callbacks hold references to that run and to local
 * state, so they are usable only during the call.
 */
#include "support/slips_run.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include "slips/files/output_file.hpp"
#include "slips/slips_program.hpp"

namespace sprintova::test_support {

namespace {

// The answer kept in memory, refusing bytes beyond what the world allows.
class KeptAnswer final : public slips::AnswerOutput {
 public:
  KeptAnswer(SlipsRun& run, const SlipsWorld& world)
      : run_(run), writable_(world.writableBytes), failure_(world.writeFailure) {}

  process::Result<void> Write(std::string_view text) override {
    if (failed_) return *failed_;
    // A write that would pass the limit is refused whole: with a limit of 10 and 8 bytes kept, 3
    // more leave the answer at 8.
    if (writable_ && run_.answer.size() + text.size() > *writable_) {
      // Remembered, so later writes and Commit fail too, even if a shorter text would fit.
      failed_ = process::SystemFailure(failure_);
      return *failed_;
    }
    run_.answer += text;
    return {};
  }
  process::Result<void> Commit() override {
    if (failed_) return *failed_;
    run_.committed = true;
    return {};
  }

 private:
  SlipsRun& run_;
  std::optional<std::size_t> writable_;
  int failure_;
  std::optional<process::Failure> failed_;
};

}  // namespace

process::Result<std::size_t> TextSource::Read(std::span<char> buffer) {
  // At the end of the text this is 0, returned as a success.
  const std::size_t size = std::min({buffer.size(), chunk_, text_.size()});
  std::copy_n(text_.data(), size, buffer.data());
  text_.remove_prefix(size);
  return size;
}

slips::Options SlipsOptions(unsigned jobs) {
  slips::Options options;
  options.jobs = jobs;
  return options;
}

SlipsRun RunSlipsOn(std::string_view log, const slips::Options& options, const SlipsWorld& world) {
  SlipsRun run;
  TextSource input(log);
  // Advanced before each reading: a tick of 5 ms gives 5, then 10.
  slips::ProgressClock::time_point clock{};
  run.status = slips::RunSlips(
      options,
      slips::ProgramIo{
          .input = input,
          .openOutput = [&]() -> process::Result<std::unique_ptr<slips::AnswerOutput>> {
            return std::make_unique<KeptAnswer>(run, world);
          },
          .standardError = [&](std::string_view text) { run.messages += text; },
          .standardErrorIsTerminal = world.standardErrorIsTerminal,
          .answerOnStandardErrorsTerminal = world.answerOnStandardErrorsTerminal,
          .meterTerminal = {[&] { return world.standardErrorColumns; },
                            world.standardErrorTakesEscapes},
          .answerColumns = world.answerColumns,
          .now = [&] { return clock += world.tick; },
          .painter = world.painter,
          .summaryPicture = {},
          .rowPicture = {},
          .answeredElsewhere = {},
          .rowWritten = {},
      });
  return run;
}

}  // namespace sprintova::test_support
