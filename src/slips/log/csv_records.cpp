#include "slips/log/csv_records.hpp"

#include <csv.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace sprintova::slips {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Fields are kept whole: a blank is part of the cell it stands in.
int NoBlanks(unsigned char) { return 0; }

// libcsv, set up alike for the pass and for reading a record's cells.
class Parser {
 public:
  explicit Parser(char delimiter) {
    csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL);
    csv_set_space_func(&parser_, NoBlanks);
    csv_set_delim(&parser_, static_cast<unsigned char>(delimiter));
  }
  ~Parser() { csv_free(&parser_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  csv_parser* get() { return &parser_; }

  // Before bytes are fed: libcsv grows its field buffer by a fixed block,
  // which would make a long field cost time as the square of its length.
  // A block as long as what comes, and as the buffer already is, makes one
  // growth enough for these bytes and the buffer at least double.
  void MakeRoomFor(std::size_t bytes) {
    csv_set_blk_size(&parser_, std::max({kLeastBlock, bytes, csv_get_buffer_size(&parser_)}));
  }

 private:
  static constexpr std::size_t kLeastBlock = 128;  // libcsv's own

  csv_parser parser_{};
};

// Why strict parsing stopped at `offending`.
std::string ParseErrorMessage(csv_parser* parser, char offending) {
  if (csv_error(parser) != CSV_EPARSE) return csv_strerror(csv_error(parser));
  return offending == '"' ? "quote inside a field that does not start with one"
                          : "text after the closing quote of a field";
}

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB"
                           : std::to_string(bytes) + " bytes";
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Whether the byte before `end` ends a line: a LF, a CR, or the pair of
// them once, at its CR. Lines are counted for messages, whichever ends the
// log uses.
bool EndsLine(std::string_view text, std::size_t end) {
  const char last = text[end - 1];
  if (last == '\r') return true;
  return last == '\n' && !(end >= 2 && text[end - 2] == '\r');
}

// Whether `piece` holds blanks alone (spaces and tabs that do not
// separate fields), and at least one: a line of them is a blank line, no
// record of an empty cell.
bool BlankAlone(std::string_view piece, char delimiter) {
  bool blank = false;
  for (char c : piece) {
    if (IsLineEnd(c)) continue;
    if ((c != ' ' && c != '\t') || c == delimiter) return false;
    blank = true;
  }
  return blank;
}

}  // namespace

// The text is fed to libcsv a line at a time, each line with its line end
// (a CR alone counting as one; a line not yet read whole as far as it goes),
// so that every event belongs to the piece being fed: a record's end is the
// end of that piece, and its line is the line being fed.
struct CsvScanner::State {
  State(char delimiter, std::size_t longest) : longestRecord(longest), parser(delimiter) {
    index.delimiter = delimiter;
  }

  const std::size_t longestRecord;
  Parser parser;
  bool begun = false;          // the byte order mark is dealt with
  std::size_t fed = 0;         // bytes of the text dealt with
  std::size_t pieceEnd = 0;    // where the piece being fed ends
  bool pieceEndsLine = false;  // the piece's last byte ends a line
  std::size_t line = 1;        // the line being fed
  std::size_t fieldLine = 1;   // where the next field starts
  std::size_t recordLine = 1;
  std::size_t recordBegin = 0;  // where the record being read began
  std::size_t fields = 0;       // of the record being read
  bool haveHeader = false;
  std::size_t headerFields = 0;
  CsvIndex index;
  std::optional<process::Failure> error;

  void Field() {
    if (fields == 0) recordLine = fieldLine;
    ++fields;
    fieldLine = line;
  }

  void RecordEnd(int) {
    // After a line end the next field starts on the next line; libcsv
    // reports every line end byte, a blank line's too, as the end of a
    // record, so the LF of a CR LF ends a record of no fields.
    fieldLine = pieceEndsLine ? line + 1 : line;
    const RecordSpan span{recordBegin, pieceEnd};
    recordBegin = pieceEnd;
    const std::size_t count = std::exchange(fields, 0);
    if (count == 0 || error) return;
    if (!haveHeader) {
      haveHeader = true;
      index.header = span;
      index.columns = headerFields = count;
    } else if (count != headerFields) {
      error = process::Failure{std::to_string(count) + " fields where the header has " +
                                   std::to_string(headerFields),
                               {}, recordLine};
    } else {
      index.records.push_back(span);
    }
  }

  process::Failure LongRecord(std::size_t at) const {
    return {"record longer than " + SizeText(longestRecord), {}, at};
  }

  // Where the record being read started, for a message about it.
  std::size_t RecordLine() const { return fields == 0 ? fieldLine : recordLine; }

  // libcsv's callbacks.
  static void OnField(void*, std::size_t, void* state) { static_cast<State*>(state)->Field(); }
  static void OnRecordEnd(int terminator, void* state) {
    static_cast<State*>(state)->RecordEnd(terminator);
  }

  // Feeds what `text` holds beyond what was fed before; `complete` once
  // nothing more will come.
  void Feed(std::string_view text, bool complete);
};

void CsvScanner::State::Feed(std::string_view text, bool complete) {
  if (!begun) {
    // The mark may come in pieces; a text that could still begin with it
    // waits for more.
    if (!complete && text.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(text))
      return;
    begun = true;
    if (text.starts_with(kByteOrderMark)) fed = recordBegin = kByteOrderMark.size();
  }
  while (fed < text.size() && !error) {
    std::size_t end = fed;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    if (end < text.size()) ++end;
    pieceEnd = end;
    pieceEndsLine = EndsLine(text, end);
    const std::size_t size = end - fed;
    if (fed == recordBegin && BlankAlone(text.substr(fed, size), index.delimiter)) {
      // A line of blanks between records is skipped; one not yet read to
      // its end may still turn out to hold a record.
      const bool whole = IsLineEnd(text[end - 1]) || complete;
      if (!whole) {
        if (size > longestRecord)
          error = LongRecord(line);
        return;
      }
      if (pieceEndsLine) ++line;
      fieldLine = line;
      fed = recordBegin = end;
      continue;
    }
    parser.MakeRoomFor(size);
    const std::size_t parsed =
        csv_parse(parser.get(), text.data() + fed, size, OnField, OnRecordEnd, this);
    if (parsed < size) {
      error = process::Failure{ParseErrorMessage(parser.get(), text[fed + parsed]), {}, line};
      return;
    }
    if (pieceEndsLine) ++line;
    fed = end;
    if (!error && fed - recordBegin > longestRecord)
      error = LongRecord(RecordLine());
  }
}

CsvScanner::CsvScanner(char delimiter, std::size_t longestRecord)
    : state_(std::make_unique<State>(delimiter, longestRecord)) {}

CsvScanner::~CsvScanner() = default;

RecordCells CsvScanner::Header(std::string_view text) const {
  RecordCells cells;
  if (state_->haveHeader) ReadRecord(text, state_->index.header, cells, state_->index.delimiter);
  return cells;
}

process::Result<void> CsvScanner::Feed(std::string_view text) {
  state_->Feed(text, false);
  if (state_->error) return *state_->error;
  return {};
}

process::Result<CsvIndex> CsvScanner::Finish(std::string_view text) {
  State& s = *state_;
  s.Feed(text, true);
  if (s.error) return *s.error;
  s.pieceEnd = text.size();
  s.pieceEndsLine = false;
  if (csv_fini(s.parser.get(), State::OnField, State::OnRecordEnd, &s) != 0)
    return process::Failure{"unclosed quote", {}, s.fieldLine};
  if (s.error) return *s.error;
  if (!s.haveHeader) return process::Failure{"no header row", {}, 1};
  return std::move(s.index);
}

process::Result<CsvIndex> IndexCsv(std::string_view text, char delimiter) {
  return CsvScanner(delimiter).Finish(text);
}

RecordCells::RecordCells(std::initializer_list<std::string_view> cells) : given_(true) {
  for (std::string_view cell : cells) {
    Add(held_.size(), cell.size());
    held_ += cell;
  }
}

RecordCells::RecordCells(const std::vector<std::string>& cells) : given_(true) {
  for (const std::string& cell : cells) {
    Add(held_.size(), cell.size());
    held_ += cell;
  }
}

void RecordCells::Reserve(std::size_t cells) {
  lengths_.reserve(cells);
  blocks_.reserve((cells + kBlock - 1) / kBlock);
}

std::string_view RecordCells::operator[](std::size_t cell) const {
  // From where the cell's block begins, past the fields before it in the
  // block, their lengths as their bytes give them; the long ones among
  // them hold more.
  const std::size_t first = cell - cell % kBlock;
  std::size_t begin = blocks_[cell / kBlock] + (cell - first) * Gap();
  std::size_t past = first;  // the lengths added so far end here
  if (cell - past >= 8) {
    // Eight lengths at once: in pairs, then the four pairs' sums.
    std::uint64_t eight = 0;
    std::memcpy(&eight, lengths_.data() + past, sizeof eight);
    constexpr std::uint64_t kEvery2nd = 0x00FF00FF00FF00FF;
    eight = (eight & kEvery2nd) + ((eight >> 8) & kEvery2nd);
    begin += (eight * 0x0001000100010001) >> 48;
    past += 8;
  }
  for (; past < cell; ++past) begin += lengths_[past];
  std::size_t length = lengths_[cell];
  if (!long_.empty()) {
    auto at = std::lower_bound(long_.begin(), long_.end(), first,
                               [](const Long& l, std::size_t c) { return l.cell < c; });
    for (; at != long_.end() && at->cell < cell; ++at) begin += at->length - kLong;
    if (length == kLong) length = at->length;
  }
  // Only a quoted field can have had doubled quotes undone.
  const Undone* undone = nullptr;
  if (!undone_.empty() && viewed_[begin] == '"') {
    const auto found =
        std::lower_bound(undone_.begin(), undone_.end(), cell,
                         [](const Undone& u, std::size_t c) { return u.cell < c; });
    if (found != undone_.end() && found->cell == cell) undone = &*found;
  }
  return Cell(begin, length, undone);
}

bool operator==(const RecordCells& a, const RecordCells& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// libcsv hands a field's bytes over as a copy, and says nothing of where
// they lay; the fields of a record that it has found sound are found here
// instead, where they lie: a field is quoted or holds neither the delimiter
// nor a line end, and a quoted one ends at a quote that is not doubled.
void ReadRecord(std::string_view text, RecordSpan span, RecordCells& cells, char delimiter) {
  const std::string_view record = text.substr(span.begin, span.end - span.begin);
  cells.given_ = false;
  cells.viewed_ = record;
  cells.held_.clear();
  cells.lengths_.clear();
  cells.blocks_.clear();
  cells.long_.clear();
  cells.undone_.clear();
  std::size_t at = 0;
  for (;;) {
    std::size_t end = 0;
    bool doubled = false;
    if (at < record.size() && record[at] == '"') {
      end = at + 1;
      for (;;) {
        end = std::min(record.find('"', end), record.size() - 1);
        if (end + 1 < record.size() && record[end + 1] == '"') {
          doubled = true;
          end += 2;
          continue;
        }
        break;
      }
      ++end;  // past the closing quote
    } else {
      // Byte by byte: most fields are a few bytes, shorter than a call
      // to look for any of three bytes takes to begin.
      end = at;
      while (end < record.size() && record[end] != delimiter && !IsLineEnd(record[end])) ++end;
    }
    if (doubled) {
      const auto begin = static_cast<std::uint32_t>(cells.held_.size());
      for (std::size_t i = at + 1; i + 1 < end; ++i) {
        cells.held_ += record[i];
        if (record[i] == '"') ++i;
      }
      cells.undone_.push_back({static_cast<std::uint32_t>(cells.size()), begin,
                               static_cast<std::uint32_t>(cells.held_.size())});
    }
    cells.Add(at, end - at);
    if (end >= record.size() || record[end] != delimiter) return;
    at = end + 1;
  }
}

process::Result<CsvTable> ReadCsv(std::string_view text, char delimiter) {
  process::Result<CsvIndex> indexed = IndexCsv(text, delimiter);
  if (!indexed.ok()) return indexed.failure();
  CsvIndex& index = *indexed;
  CsvTable table;
  RecordCells cells;
  const auto strings = [&](RecordSpan span) {
    ReadRecord(text, span, cells, delimiter);
    return std::vector<std::string>(cells.begin(), cells.end());
  };
  table.header = strings(index.header);
  for (RecordSpan span : index.records) table.rows.push_back(strings(span));
  return table;
}

}  // namespace sprintova::slips
