/*
 * Reads a log from a file or standard input into one growing block and indexes its CSV records as
 * the bytes arrive. ReadLog asks the source for a chunk, keeps what came and hands the scanner the
 * whole text so far, until a read of zero bytes ends the loop and Finish gives the index.
 * Malformed CSV stops it early, and the header is then consulted for a better reason.
 */
#include "slips/log/log_input.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "slips/log/columns.hpp"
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
      openFailure_ = process::Failure{std::strerror(errno)};
      return;
    }
    owned_ = true;
  }
  struct stat info {};
  if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    expectedSize_ = static_cast<std::size_t>(info.st_size);
}

InputFile::~InputFile() {
  if (owned_) close(fd_);
}

process::Result<std::size_t> InputFile::Read(std::span<char> buffer) {
  if (openFailure_) return *openFailure_;
  for (;;) {
    const ssize_t got = read(fd_, buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return process::Failure{std::strerror(errno)};
  }
}

std::span<char> LogBytes::Room(std::size_t bytes) {
  if (capacity_ - size_ < bytes) {
    // Doubling keeps the moves few; the sum wins where doubling is not enough, as on the first
    // call, when twice the capacity is 0. With 65536 bytes filling a block of 65536, a request for
    // 65536 more gives 131072.
    const std::size_t wanted = std::max(size_ + bytes, 2 * capacity_);
    void* grown = std::realloc(data_, wanted);
    // A failed realloc leaves the old block valid and data_ still pointing to it, so the
    // destructor frees it.
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = wanted;
  }
  return {data_ + size_, bytes};
}

namespace {

// A malformed log whose header was read whole and names no column fails
// as its header.
process::Failure AsItsHeaderFails(process::Failure malformed, const CsvScanner& scanner,
                                  std::string_view text) {
  const RecordCells header = scanner.Header(text);
  if (header.empty()) return malformed;
  if (std::optional<process::Failure> unread = HeaderNamingNoColumn(header)) return *unread;
  return malformed;
}

}  // namespace

process::Result<LogText> ReadLog(ByteSource& source, char delimiter) {
  LogText log;
  // Room for the whole file and the last, empty, read at once, where its
  // size is known.
  log.text.Room(source.ExpectedSize() + kReadBytes);
  CsvScanner scanner(delimiter);
  for (;;) {
    const process::Result<std::size_t> read = source.Read(log.text.Room(kReadBytes));
    if (!read.ok()) return read.failure();
    if (*read == 0) break;
    log.text.Keep(*read);
    // The view is taken anew on each pass, because Room may have moved the block.
    if (const process::Result<void> fed = scanner.Feed(log.text.view()); !fed.ok())
      return AsItsHeaderFails(fed.failure(), scanner, log.text.view());
  }
  process::Result<CsvIndex> index = scanner.Finish(log.text.view());
  if (!index.ok()) return AsItsHeaderFails(index.failure(), scanner, log.text.view());
  log.index = std::move(*index);
  return log;
}

}  // namespace sprintova::slips
