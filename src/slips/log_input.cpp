/*
 * Reads a log from a path or standard input into one string and indexes it as CSV while it grows.
 * ReadLog extends the string by a chunk, lets the source fill it, trims it to what came and feeds
 * the scanner the whole text so far. The first failure ends the run as a LogError.
 */
#include "slips/log_input.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "slips/options.hpp"

namespace sprintova::slips {

namespace {

// Bytes asked of the source at a time.
constexpr std::size_t kReadBytes = std::size_t{1} << 16;

}  // namespace

InputFile::InputFile(const std::string& path) {
  if (IsStandardStream(path)) {
    fd_ = STDIN_FILENO;
  } else {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      openFailure_ = std::strerror(errno);
      return;
    }
    owned_ = true;
  }
  struct stat info {};
  // A pipe, an empty file or a failed fstat leaves the expected size at 0, and the log is read all
  // the same.
  if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    expectedSize_ = static_cast<std::size_t>(info.st_size);
}

InputFile::~InputFile() {
  if (owned_) close(fd_);
}

std::variant<std::size_t, std::string> InputFile::Read(std::span<char> buffer) {
  if (openFailure_) return *openFailure_;
  for (;;) {
    const ssize_t got = read(fd_, buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    // A signal that interrupts the read before any byte came is no failure, so the loop asks
    // again.
    if (errno != EINTR) return std::string(std::strerror(errno));
  }
}

std::variant<LogText, LogError> ReadLog(ByteSource& source) {
  LogText log;
  // Room for the whole file and the last, empty, read: the text is never
  // copied as it grows.
  log.text.reserve(source.ExpectedSize() + kReadBytes);
  CsvScanner scanner;
  for (;;) {
    const std::size_t had = log.text.size();
    log.text.resize(had + kReadBytes);
    std::variant<std::size_t, std::string> read =
        source.Read(std::span<char>(log.text.data() + had, kReadBytes));
    if (auto* failure = std::get_if<std::string>(&read)) return LogError{std::nullopt, *failure};
    const std::size_t got = std::get<std::size_t>(read);
    // Trimmed before the end is tested, so that the zero bytes resize put in never reach Finish: a
    // last read of 0 restores the length to had.
    log.text.resize(had + got);
    if (got == 0) break;
    if (std::optional<CsvError> malformed = scanner.Feed(log.text))
      return LogError{malformed->line, malformed->message};
  }
  std::variant<CsvIndex, CsvError> index = scanner.Finish(log.text);
  if (auto* malformed = std::get_if<CsvError>(&index))
    return LogError{malformed->line, malformed->message};
  log.index = std::move(std::get<CsvIndex>(index));
  return log;
}

}  // namespace sprintova::slips
