#pragma once
// Where the answer goes. Standard output is written as the rows come; a
// named file is written under a temporary name beside it and takes the
// file's place only once complete, so a failed run leaves the old file, or
// none, and never half an answer.

#include <optional>
#include <string>
#include <string_view>

namespace sprintova::slips {

// Where the answer goes, as the program sees it: text as the rows come,
// then put in place once complete.
class AnswerOutput {
 public:
  virtual ~AnswerOutput() = default;

  // The system's reason for the first failure, if any.
  virtual const std::optional<std::string>& error() const = 0;
  // Takes `text`; does nothing after a failure.
  virtual void Write(std::string_view text) = 0;
  // Writes what is held and puts the answer in place. False on any
  // failure, now or earlier.
  virtual bool Commit() = 0;
};

class OutputFile final : public AnswerOutput {
 public:
  // `path` "-" is standard output. On failure, `error()` says why.
  explicit OutputFile(const std::string& path);
  ~OutputFile() override;  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::optional<std::string>& error() const override { return error_; }

  // Buffers `text`; writes whenever the buffer fills.
  void Write(std::string_view text) override;
  // Writes what is buffered and, for a named file, puts it in place.
  bool Commit() override;

 private:
  void Flush();
  void Fail();

  int fd_ = -1;
  std::string path_;           // empty for standard output
  std::string temporaryPath_;  // beside path_
  std::string buffer_;
  std::optional<std::string> error_;
  bool committed_ = false;
};

}  // namespace sprintova::slips
