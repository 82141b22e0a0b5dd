#pragma once
// The log read in whole before anything is written, so that a malformed log
// leaves no half answer behind, and checked as CSV as it comes, so that a
// log that cannot be one is refused as soon as that shows, an endless line
// included. The text is held once; a row's cells are read from it only by
// the worker that answers the row.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "slips/csv_records.hpp"

namespace sprintova::slips {

// Where a log's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills the front of `buffer`: how many bytes, 0 at the end of the log; or
  // the system's reason ("Is a directory").
  virtual std::variant<std::size_t, std::string> Read(std::span<char> buffer) = 0;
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

  std::variant<std::size_t, std::string> Read(std::span<char> buffer) override;
  std::size_t ExpectedSize() const override { return expectedSize_; }

 private:
  int fd_ = -1;
  bool owned_ = false;  // not standard input
  std::optional<std::string> openFailure_;
  std::size_t expectedSize_ = 0;
};

// A log found to be CSV: its text and where its records lie.
struct LogText {
  std::string text;
  CsvIndex index;

  std::size_t rows() const { return index.records.size(); }
  // The cells of data row `row` (from 0), by header column, into `cells`.
  void Cells(std::size_t row, std::vector<std::string>& cells) const {
    ReadRecord(text, index.records[row], cells);
  }
};

// Why a log could not be read: the system's reason, or malformed CSV at a
// line of the log.
struct LogError {
  std::optional<std::size_t> line;
  std::string message;
};

std::variant<LogText, LogError> ReadLog(ByteSource& source);

}  // namespace sprintova::slips
