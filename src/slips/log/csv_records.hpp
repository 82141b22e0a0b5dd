#pragma once
// A log's text as CSV (RFC 4180): a header row, then records of as many
// fields, separated by commas or by another delimiter given. Cells are kept byte for byte: nothing
// is trimmed, quotes are removed and doubled quotes undone. Blank lines are skipped; a leading
// UTF-8 byte order mark is dropped.
//
// The text is checked in one pass, as it arrives, which finds where each
// record lies; a record's cells are read from its bytes only when they are
// wanted, so that a long log is never held as millions of small strings.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "process/failure.hpp"

namespace sprintova::slips {

// Where one record lies in the text: from `begin` up to `end`, its line end
// included.
struct RecordSpan {
  std::size_t begin = 0, end = 0;
};

// A text that is no CSV log fails with the line (from 1) where that shows:
// for an unclosed quote the line on which the quoted field opens, for a
// record that is too long the line on which it starts.

// The most one record may hold, line breaks inside quotes included. Far
// beyond any real log (a row of thousands of columns with a cell of a
// megabyte is a few megabytes), it makes an endless line, such as
// /dev/zero gives, end with a message rather than with all memory.
inline constexpr std::size_t kLongestRecord = std::size_t{64} << 20;

// A log's header cells and where its records lie.
struct CsvIndex {
  char delimiter = ',';
  std::vector<std::string> header;
  std::vector<RecordSpan> records;  // the records after the header
};

// The one pass over a text that grows as it is read.
class CsvScanner {
 public:
  explicit CsvScanner(char delimiter = ',', std::size_t longestRecord = kLongestRecord);
  ~CsvScanner();
  CsvScanner(const CsvScanner&) = delete;
  CsvScanner& operator=(const CsvScanner&) = delete;

  // `text` is the whole text read so far: what an earlier call was given,
  // and more after it. Fails once the text is known to be no log.
  process::Result<void> Feed(std::string_view text);
  // `text` is complete.
  process::Result<CsvIndex> Finish(std::string_view text);
  // The header's cells once its record is read whole; empty before.
  const std::vector<std::string>& header() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The pass over a text that is there whole.
process::Result<CsvIndex> IndexCsv(std::string_view text, char delimiter = ',');

// The cells of the record at `span` of `text`, a text that IndexCsv or a
// CsvScanner has found sound with that delimiter, into `cells`.
void ReadRecord(std::string_view text, RecordSpan span, std::vector<std::string>& cells,
                char delimiter = ',');

// Every record's cells as strings, for a text small enough to be held so
// (tests read answers back with it). The program itself reads a row's
// cells only on the worker that answers it.
struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

process::Result<CsvTable> ReadCsv(std::string_view text, char delimiter = ',');

}  // namespace sprintova::slips
