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
#include <cstdint>
#include <initializer_list>
#include <iterator>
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

// A record's cells where they lie in its text: the end of each, 4 bytes a
// cell, so that a header or a row of millions of columns costs little more
// than its text. Cells given as strings (tests, and nothing else) are held
// in a text of their own. A view of a cell lasts as long as these cells and
// the text they were read from, until they are read again.
class RecordCells {
 public:
  RecordCells() = default;
  RecordCells(std::initializer_list<std::string_view> cells);  // NOLINT: given cells convert
  RecordCells(const std::vector<std::string>& cells);          // NOLINT: and so do these

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t cell) const;
  // Room for the ends of so many cells, made once, before the first record
  // of a log is read into these.
  void Reserve(std::size_t cells) { ends_.reserve(cells); }

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator(const RecordCells& cells, std::size_t at) : cells_(&cells), at_(at) {}
    std::string_view operator*() const { return (*cells_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) { return Iterator(*cells_, at_++); }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const RecordCells* cells_;
    std::size_t at_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

  friend bool operator==(const RecordCells& a, const RecordCells& b);

 private:
  friend void ReadRecord(std::string_view text, RecordSpan span, RecordCells& cells,
                         char delimiter);

  // The cell whose quotes held doubled quotes, undone, in `undone_`.
  struct Undone {
    std::uint32_t cell, begin, end;
  };
  // A cell's end with this bit is one of `undone_`.
  static constexpr std::uint32_t kUndone = std::uint32_t{1} << 31;

  std::string_view Text() const { return given_ ? std::string_view(held_) : viewed_; }

  bool given_ = false;       // held_ holds the cells themselves, one after another
  std::string_view viewed_;  // the record's text, as the log holds it
  std::string held_;         // the given cells; or the undone ones
  std::vector<std::uint32_t> ends_;  // where each cell's field ends, from the record's start
  std::vector<Undone> undone_;       // by cell, in order
};

// A log's header and where its records lie.
struct CsvIndex {
  char delimiter = ',';
  std::size_t columns = 0;  // the cells of every record
  RecordSpan header;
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
  // The header's cells once its record is read whole, in `text`, the text
  // the scanner was last given; empty before.
  RecordCells Header(std::string_view text) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The pass over a text that is there whole.
process::Result<CsvIndex> IndexCsv(std::string_view text, char delimiter = ',');

// The cells of the record at `span` of `text`, a text that IndexCsv or a
// CsvScanner has found sound with that delimiter, into `cells`, which view
// `text`.
void ReadRecord(std::string_view text, RecordSpan span, RecordCells& cells,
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
