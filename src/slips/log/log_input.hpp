#pragma once
// The log read in whole before anything is written, so that a malformed log
// leaves no half answer behind, and checked as CSV as it comes, so that a
// log that cannot be one is refused as soon as that shows, an endless line
// included. The text is held once; a row's cells are read from it only by
// the worker that answers the row.

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "process/failure.hpp"
#include "slips/log/csv_records.hpp"

namespace sprintova::slips {

// Where a log's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills the front of `buffer`: how many bytes, 0 at the end of the log; or
  // fails with the system's reason ("Is a directory").
  virtual process::Result<std::size_t> Read(std::span<char> buffer) = 0;
  // How many bytes the log holds where that is known before it is read (a
  // regular file), so that room for them is made at once; else 0.
  virtual std::size_t ExpectedSize() const { return 0; }
};

// A file by its path, or standard input for "-". A file that cannot be
// opened gives the system's reason at its first Read.
class InputFile final : public ByteSource {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  process::Result<std::size_t> Read(std::span<char> buffer) override;
  std::size_t ExpectedSize() const override { return expectedSize_; }
  // The descriptor read from, -1 where the file could not be opened.
  int descriptor() const { return fd_; }

 private:
  int fd_ = -1;
  bool owned_ = false;  // not standard input
  std::optional<process::Failure> openFailure_;
  std::size_t expectedSize_ = 0;
};

// A log's bytes as they are read, held once: a block that grows by
// realloc, which moves a large block's pages instead of copying its bytes,
// so that a log from a pipe, whose size is not known, never stands twice in
// memory while its room doubles.
class LogBytes {
 public:
  LogBytes() = default;
  ~LogBytes() { std::free(data_); }
  LogBytes(LogBytes&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  LogBytes& operator=(LogBytes&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }

  std::string_view view() const { return {data_, size_}; }
  // Room for `bytes` more after those held, at least `bytes` long; throws
  // std::bad_alloc when there is no memory for it.
  std::span<char> Room(std::size_t bytes);
  // The first `bytes` of the room are now held.
  void Keep(std::size_t bytes) { size_ += bytes; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
};

// A log found to be CSV: its text and where its records lie.
struct LogText {
  LogBytes text;
  CsvIndex index;

  std::size_t rows() const { return index.records.size(); }
  // The header's cells, which view the text.
  RecordCells Header() const {
    RecordCells cells;
    cells.Reserve(index.columns);
    ReadRecord(text.view(), index.header, cells, index.delimiter);
    return cells;
  }
  // The cells of data row `row` (from 0), by header column, into `cells`,
  // which view the text.
  void Cells(std::size_t row, RecordCells& cells) const {
    cells.Reserve(index.columns);
    ReadRecord(text.view(), index.records[row], cells, index.delimiter);
  }
};

// The log read whole and indexed; or why it could not be: the system's
// reason, or malformed CSV at a line of the log. A log whose header names
// no column the program reads fails as that header does, at line 1, even
// where a later record is malformed: read with the wrong delimiter, its
// records often fall apart into unequal lengths, and the header tells why.
process::Result<LogText> ReadLog(ByteSource& source, char delimiter = ',');

}  // namespace sprintova::slips
