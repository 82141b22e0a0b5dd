#pragma once
// Where the answer goes. Standard output is written as the rows come; a
// named file is written under a temporary name beside it and takes the
// file's place only once complete, so a failed run leaves the old file, or
// none, and never half an answer.

#include <optional>
#include <string>
#include <string_view>

namespace sprintova::slips {

class OutputFile {
 public:
  // `path` "-" is standard output. On failure, `error()` says why.
  explicit OutputFile(const std::string& path);
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The system's reason for the first failure, if any.
  const std::optional<std::string>& error() const { return error_; }

  // Buffers `text`; writes whenever the buffer fills. Does nothing after a
  // failure.
  void Write(std::string_view text);
  // Writes what is buffered and, for a named file, puts it in place.
  // False on any failure, now or earlier.
  bool Commit();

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
