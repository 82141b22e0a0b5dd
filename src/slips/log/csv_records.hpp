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

// A record's cells where they lie in its text, in about 1.25 bytes a cell,
// so that a header or a row of millions of one-letter columns costs little
// more than its text: a byte a cell for its length (a longer field is found
// in a table of its own), and where every 16th cell begins, so that a cell
// is found by adding at most 15 lengths. Cells given as strings (tests, and
// nothing else) are held in a text of their own. A view of a cell lasts as
// long as these cells and the text they were read from, until they are
// read again.
class RecordCells {
  struct Undone;

 public:
  RecordCells() = default;
  RecordCells(std::initializer_list<std::string_view> cells);  // NOLINT: given cells convert
  RecordCells(const std::vector<std::string>& cells);          // NOLINT: and so do these

  std::size_t size() const { return lengths_.size(); }
  bool empty() const { return lengths_.empty(); }
  std::string_view operator[](std::size_t cell) const;
  // Room for so many cells, made once, before the first record of a log is
  // read into these.
  void Reserve(std::size_t cells);

  // Goes from cell to cell carrying where the cell begins, so that reading
  // every cell in turn takes time as the record's length.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator(const RecordCells& cells, std::size_t at) : cells_(&cells), at_(at) {}
    std::string_view operator*() const { return cells_->Cell(begin_, Length(), UndoneHere()); }
    Iterator& operator++() {
      begin_ += Length() + cells_->Gap();
      if (cells_->lengths_[at_] == kLong) ++longAt_;
      if (UndoneHere() != nullptr) ++undoneAt_;
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    std::size_t Length() const {
      const std::uint8_t length = cells_->lengths_[at_];
      return length == kLong ? cells_->long_[longAt_].length : length;
    }
    // Cell at_'s place in undone_, if its quotes were undone.
    const Undone* UndoneHere() const {
      const std::vector<Undone>& undone = cells_->undone_;
      return undoneAt_ < undone.size() && undone[undoneAt_].cell == at_ ? &undone[undoneAt_]
                                                                         : nullptr;
    }

    const RecordCells* cells_;
    std::size_t at_;
    std::size_t begin_ = 0;     // where cell at_ begins
    std::size_t longAt_ = 0;    // the first of long_ from cell at_ on
    std::size_t undoneAt_ = 0;  // the first of undone_ from cell at_ on
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

  friend bool operator==(const RecordCells& a, const RecordCells& b);

 private:
  friend void ReadRecord(std::string_view text, RecordSpan span, RecordCells& cells,
                         char delimiter);

  // Cells are counted in blocks of this many, each with where it begins.
  static constexpr std::size_t kBlock = 16;
  // A length of this or more is one of `long_`.
  static constexpr std::uint8_t kLong = 255;

  // A field of kLong bytes or more.
  struct Long {
    std::uint32_t cell, length;
  };
  // The cell whose quotes held doubled quotes, undone, in `held_`.
  struct Undone {
    std::uint32_t cell, begin, end;
  };

  // A field of `length` bytes from `begin`, as the next cell.
  void Add(std::size_t begin, std::size_t length) {
    const std::size_t cell = lengths_.size();
    if (cell % kBlock == 0) blocks_.push_back(static_cast<std::uint32_t>(begin));
    if (length >= kLong)
      long_.push_back({static_cast<std::uint32_t>(cell), static_cast<std::uint32_t>(length)});
    lengths_.push_back(static_cast<std::uint8_t>(length < kLong ? length : kLong));
  }
  // The cell whose field lies at `begin` for `length` bytes; or the one
  // `undone` holds, where that is given.
  std::string_view Cell(std::size_t begin, std::size_t length, const Undone* undone) const {
    if (undone != nullptr)
      return std::string_view(held_).substr(undone->begin, undone->end - undone->begin);
    std::string_view field = Text().substr(begin, length);
    if (!given_ && !field.empty() && field.front() == '"')
      field = field.substr(1, field.size() - 2);
    return field;
  }
  // Bytes between one field and the next: the delimiter, or none between
  // given cells.
  std::size_t Gap() const { return given_ ? 0 : 1; }
  std::string_view Text() const { return given_ ? std::string_view(held_) : viewed_; }

  bool given_ = false;       // held_ holds the cells themselves, one after another
  std::string_view viewed_;  // the record's text, as the log holds it
  std::string held_;         // the given cells; or the undone ones
  std::vector<std::uint8_t> lengths_;  // each field's, or kLong
  std::vector<std::uint32_t> blocks_;  // where cell kBlock * n begins, from the record's start
  std::vector<Long> long_;             // by cell, in order
  std::vector<Undone> undone_;         // by cell, in order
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
