#include "slips/answer/answer_formats.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/estimate_fields.hpp"
#include "slips/answer/output_fields.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

// The CSV form.

namespace {

bool NeedsQuotes(std::string_view field, char delimiter) {
  if (field.empty()) return false;
  const char special[] = {delimiter, '"', '\r', '\n'};
  if (field.find_first_of(std::string_view(special, std::size(special))) != std::string_view::npos)
    return true;
  return IsBlank(field.front()) || IsBlank(field.back());
}

// Where a long text may be cut: between two fields.
void SpillIfLong(std::string& out, const Spill& spill) {
  if (out.size() >= kTextPiece && spill) spill(out);
}

void AppendSeparated(std::string& out, std::string_view field, char delimiter) {
  out += delimiter;
  AppendCsvField(out, field, delimiter);
}

// A number is quoted like any other field where the delimiter is one of
// its characters (`-d -`, `-d .`, `-d +`): its row would have more fields
// than the header.
void AppendNumberField(std::string& out, bool present, float value, char delimiter,
                       bool decimalComma) {
  out += delimiter;
  if (!present) return;
  const std::size_t start = out.size();
  AppendNumber(out, value);
  if (decimalComma)
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '.', ',');
  if (out.find(delimiter, start) == std::string::npos) return;
  out.insert(start, 1, '"');
  out += '"';
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view field, char delimiter) {
  if (!NeedsQuotes(field, delimiter)) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsvHeader(std::string& out, const LogLayout& layout,
                     const std::vector<std::string>& addedNames, char delimiter,
                     const Spill& spill) {
  // Made whole, room for it all at once: a header of millions of columns
  // would otherwise stand in memory twice while its text grows.
  if (!spill) {
    std::size_t bytes = out.size() + layout.header.size();
    for (std::string_view cell : layout.header) bytes += cell.size();
    for (const std::string& name : addedNames) bytes += 1 + name.size();
    out.reserve(bytes);
  }
  for (std::size_t i = 0; i < layout.header.size(); ++i) {
    if (i > 0) out += delimiter;
    AppendCsvField(out, layout.header[i], delimiter);
    SpillIfLong(out, spill);
  }
  // A log always has a header cell, so every added name follows a delimiter.
  for (const std::string& name : addedNames) AppendSeparated(out, name, delimiter);
  out += '\n';
}

void AppendCsvRow(std::string& out, const RecordCells& cells, const RowResult& row,
                  const std::vector<std::size_t>& errorColumns, char delimiter, bool decimalComma,
                  const Spill& spill) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += delimiter;
    AppendCsvField(out, cells[i], delimiter);
    SpillIfLong(out, spill);
  }
  AppendSeparated(out, row.pair != nullptr ? PairName(*row.pair) : "", delimiter);
  AppendSeparated(out, StatusText(row.status), delimiter);
  AppendSeparated(out, row.note, delimiter);
  for (std::size_t k = 0; k < engine::kEstimateCount; ++k)
    AppendNumberField(out, row.calculation.written.test(k),
                      row.calculation.estimates.*engine::kEstimateFields[k].field, delimiter,
                      decimalComma);
  AppendNumberField(out, row.ratio.has_value(), row.ratio.value_or(0), delimiter, decimalComma);
  AppendNumberField(out, row.fitMiss.has_value(), row.fitMiss.value_or(0), delimiter, decimalComma);
  for (std::size_t recognised : errorColumns) {
    const std::optional<float>& error = row.errors[recognised];
    AppendNumberField(out, error.has_value(), error.value_or(0), delimiter, decimalComma);
  }
  out += '\n';
}

// The JSON form.

namespace {

// Builds one object member by member.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  // Closed only when the object was written whole: a text that could not
  // grow (out of memory) leaves a failure on its way out, and closing it
  // then would end the process.
  ~ObjectWriter() noexcept(false) {
    if (std::uncaught_exceptions() == uncaught_) out_ += '}';
  }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  // Writes the member's name; its value follows.
  std::string& Member(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    AppendJsonString(out_, name);
    out_ += ':';
    return out_;
  }
  void String(std::string_view name, std::string_view value) {
    AppendJsonString(Member(name), value);
  }
  void Number(std::string_view name, float value) { AppendNumber(Member(name), value); }

 private:
  std::string& out_;
  bool first_ = true;
  int uncaught_ = std::uncaught_exceptions();
};

std::optional<std::size_t> RecognisedAt(const LogLayout& layout, std::size_t column) {
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (layout.inputColumn[i] == column) return i;
  return std::nullopt;
}

void AppendInput(std::string& out, const LogLayout& layout, const JsonKeys& inputKeys,
                 const RecordCells& cells, const RowResult& row, const Spill& spill) {
  ObjectWriter input(out);
  std::string made;  // a repeat's key, made anew for each
  for (std::size_t column = 0; column < cells.size(); ++column) {
    SpillIfLong(out, spill);
    const std::string_view key = inputKeys.Key(layout.header, column, made);
    const std::optional<std::size_t> recognised = RecognisedAt(layout, column);
    if (!recognised) {
      input.String(key, cells[column]);
      continue;
    }
    const CellReading& reading = row.readings[*recognised];
    switch (reading.kind) {
      case CellReading::Kind::Number:
        input.Number(key, reading.asWritten);
        break;
      case CellReading::Kind::Absent:
        input.Member(key) += "null";
        break;
      case CellReading::Kind::Unreadable:
        input.String(key, cells[column]);
        break;
    }
  }
}

void AppendEstimates(std::string& out, const RowResult& row, Units units) {
  ObjectWriter estimates(out);
  const std::vector<std::string>& names = EstimateColumnNames(units);
  for (std::size_t k = 0; k < engine::kEstimateCount; ++k)
    if (row.calculation.written.test(k))
      estimates.Number(names[k], row.calculation.estimates.*engine::kEstimateFields[k].field);
  if (row.ratio) estimates.Number(names.back(), *row.ratio);
}

void AppendErrors(std::string& out, const RowResult& row, Units units) {
  ObjectWriter errors(out);
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (row.errors[i]) errors.Number(ErrorColumnName(i, units), *row.errors[i]);
}

// A text as a JSON reader gets it back from AppendJsonString.
std::string AsJsonReadsIt(std::string_view text) {
  std::string written;
  AppendJsonString(written, text);
  return nlohmann::json::parse(written).get<std::string>();
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += nlohmann::json(std::string(text))
             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// The entry for `column` of a list held by column, in order, if it has one.
template <class Entry>
const Entry* EntryOf(const std::vector<Entry>& entries, std::size_t column) {
  const auto at = std::lower_bound(entries.begin(), entries.end(), column,
                                   [](const Entry& e, std::size_t c) { return e.first < c; });
  return at != entries.end() && at->first == column ? &*at : nullptr;
}

// A header cell as a JSON reader reads it.
std::string_view ReadAs(const JsonKeys& keys, const RecordCells& header, std::size_t column) {
  const auto* anew = EntryOf(keys.readAnew, column);
  return anew != nullptr ? std::string_view(anew->second) : header[column];
}

void MakeNumbered(std::string& made, std::string_view name, std::size_t number) {
  made.assign(name);
  made += '#';
  made += std::to_string(number);
}

}  // namespace

std::string_view JsonKeys::Key(const RecordCells& header, std::size_t column,
                               std::string& made) const {
  if (!repeated[column]) return header[column];
  const auto* number = EntryOf(numbers, column);
  MakeNumbered(made, ReadAs(*this, header, column),
               number != nullptr ? number->second : column + 1);
  return made;
}

namespace {

// The distinct names of a header, each by the first column that has it,
// in an open-addressed table of a power of two entries, at most half full:
// 8 bytes an entry, the names read from the header where they lie. A map
// of views would take 40 bytes or more a name, more than the sort of the
// columns it stands in for at the most names it is used for.
class NameTable {
 public:
  struct Entry {
    std::uint32_t column = kFree;  // the first with the name
    std::uint32_t taken = 0;       // the number its last repeat took
  };
  static constexpr std::uint32_t kFree = ~std::uint32_t{0};

  NameTable(std::function<std::string_view(std::uint32_t)> nameOf)
      : nameOf_(std::move(nameOf)), entries_(16) {}

  std::size_t size() const { return size_; }
  Entry* Find(std::string_view name) {
    Entry& entry = Slot(name);
    return entry.column == kFree ? nullptr : &entry;
  }
  // The column's name taken in, unless an earlier column has it.
  void Add(std::uint32_t column) {
    Entry& entry = Slot(nameOf_(column));
    if (entry.column != kFree) return;
    entry.column = column;
    if (++size_ * 2 > entries_.size()) Grow();
  }

 private:
  Entry& Slot(std::string_view name) {
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t at = std::hash<std::string_view>{}(name) & mask;; at = (at + 1) & mask)
      if (entries_[at].column == kFree || nameOf_(entries_[at].column) == name) return entries_[at];
  }
  void Grow() {
    std::vector<Entry> held(entries_.size() * 2);
    held.swap(entries_);
    for (const Entry& entry : held)
      if (entry.column != kFree) Slot(nameOf_(entry.column)) = entry;
  }

  std::function<std::string_view(std::uint32_t)> nameOf_;
  std::vector<Entry> entries_;
  std::size_t size_ = 0;
};

// The table of a header of `columns` names read by `nameOf`, or nothing
// where it holds more names than an eighth of its columns (and 16): it
// would cost more than the sort it stands in for.
template <typename NameOf>
std::optional<NameTable> NamesOf(std::size_t columns, const NameOf& nameOf) {
  const std::size_t most = std::max<std::size_t>(16, columns / 8);
  std::optional<NameTable> names(std::in_place, nameOf);
  for (std::uint32_t column = 0; column < columns; ++column) {
    names->Add(column);
    if (names->size() > most) return std::nullopt;
  }
  return names;
}

}  // namespace

JsonKeys JsonInputKeys(const LogLayout& layout) {
  const RecordCells& header = layout.header;
  JsonKeys keys;
  // The names as they will read: a name of ASCII alone reads as itself, and
  // so does any name that is UTF-8; the few others are held as they read.
  for (std::size_t column = 0; column < header.size(); ++column) {
    const std::string_view name = header[column];
    if (std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; })) continue;
    if (std::string read = AsJsonReadsIt(name); read != name)
      keys.readAnew.emplace_back(static_cast<std::uint32_t>(column), std::move(read));
  }
  const auto read = [&](std::uint32_t column) { return ReadAs(keys, header, column); };
  keys.repeated.assign(header.size(), false);
  // A repeat takes its name, '#' and the first number from its own column
  // number up that no column's name holds, and that is past the number the
  // repeat of that name before it took. Names numbered from different
  // names never meet: what follows the last '#' is the number alone.
  std::string made;
  const auto numberRepeat = [&](std::uint32_t column, std::string_view name, std::size_t taken,
                                const auto& isName) {
    std::size_t number = std::max<std::size_t>(column + 1, taken + 1);
    for (;; ++number) {
      MakeNumbered(made, name, number);
      if (!isName(made)) break;
    }
    keys.repeated[column] = true;
    if (number != column + 1) keys.numbers.emplace_back(column, static_cast<std::uint32_t>(number));
    return number;
  };
  // A header of few names, however many columns, finds them in a table of
  // its names, a few bytes a name: a header of millions of one-letter names
  // costs next to nothing here. The columns are then taken in their order,
  // so each name's repeats come in theirs.
  if (std::optional<NameTable> names = NamesOf(header.size(), read)) {
    const auto isName = [&](std::string_view name) { return names->Find(name) != nullptr; };
    for (std::uint32_t column = 0; column < header.size(); ++column) {
      NameTable::Entry& entry = *names->Find(read(column));
      if (entry.column != column)
        entry.taken =
            static_cast<std::uint32_t>(numberRepeat(column, read(column), entry.taken, isName));
    }
    return keys;
  }
  // Many names: the columns in the order of their keys, the first of equal
  // keys first: each key's first column keeps it, the others are repeats.
  // Sorted, not hashed, so that a header of millions of names costs 4 bytes
  // a name here, while the keys are found; the names a repeat could take
  // are looked up in the same order.
  // (A sort that keeps equal keys in their order would take a buffer as
  // large again: the column breaks the tie instead.)
  std::vector<std::uint32_t> order(header.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const std::string_view keyA = read(a), keyB = read(b);
    return keyA != keyB ? keyA < keyB : a < b;
  });
  const auto isName = [&](std::string_view name) {
    return std::binary_search(order.begin(), order.end(), name, [&](const auto& a, const auto& b) {
      if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string_view>)
        return a < read(b);
      else
        return read(a) < b;
    });
  };
  for (std::size_t first = 0; first < order.size();) {
    const std::string_view name = read(order[first]);
    std::size_t end = first + 1, taken = 0;  // taken: the number the last repeat took
    for (; end < order.size() && read(order[end]) == name; ++end)
      taken = numberRepeat(order[end], name, taken, isName);
    first = end;
  }
  std::sort(keys.numbers.begin(), keys.numbers.end());
  return keys;
}

std::string_view JsonPrologue() { return "[\n"; }

void AppendJsonRow(std::string& out, std::size_t rowNumber, const LogLayout& layout,
                   const JsonKeys& inputKeys, const RecordCells& cells, const RowResult& row,
                   Units units, const Spill& spill) {
  if (rowNumber > 1) out += ",\n";
  ObjectWriter object(out);
  object.Member("row") += std::to_string(rowNumber);
  if (row.pair != nullptr)
    object.String("pair", PairName(*row.pair));
  else
    object.Member("pair") += "null";
  object.String("status", StatusText(row.status));
  object.String("note", row.note);
  AppendInput(object.Member("input"), layout, inputKeys, cells, row, spill);
  AppendEstimates(object.Member("estimates"), row, units);
  if (row.fitMiss)
    object.Number("fit_miss", *row.fitMiss);
  else
    object.Member("fit_miss") += "null";
  AppendErrors(object.Member("errors"), row, units);
}

std::string_view JsonEpilogue(std::size_t rows) { return rows == 0 ? "]\n" : "\n]\n"; }

// The formats as the run sees them.

namespace {

// About what a row's own fields take beside its input cells: the pair, the
// status, a note, some thirty figures and their names.
constexpr std::size_t kAddedFieldsBytes = 2048;

class CsvAnswer final : public AnswerFormat {
 public:
  CsvAnswer(const LogLayout& layout, const Options& options, bool decimalComma,
            std::vector<std::size_t> errorColumns)
      : AnswerFormat(options.units),
        layout_(layout),
        delimiter_(options.delimiter),
        decimalComma_(decimalComma),
        errorColumns_(std::move(errorColumns)),
        addedNames_(AddedColumnNames(layout.header, errorColumns_, options.units)) {}

  std::string Prologue(const Spill& spill) const override {
    std::string header;
    AppendCsvHeader(header, layout_, addedNames_, delimiter_, spill);
    return header;
  }
  // The record's own text, and the added fields.
  std::size_t RowBytes(std::size_t recordBytes) const override {
    return recordBytes + kAddedFieldsBytes;
  }

 private:
  void AppendRow(std::string& out, std::size_t, const RecordCells& cells, const RowResult& row,
                 const Spill& spill) const override {
    AppendCsvRow(out, cells, row, errorColumns_, delimiter_, decimalComma_, spill);
  }

  const LogLayout& layout_;  // the plan's
  char delimiter_;  // the log's, and the answer's
  bool decimalComma_;
  std::vector<std::size_t> errorColumns_;
  std::vector<std::string> addedNames_;
};

class JsonAnswer final : public AnswerFormat {
 public:
  JsonAnswer(const LogLayout& layout, Units units)
      : AnswerFormat(units),
        layout_(layout),
        keys_(JsonInputKeys(layout)),
        keyBytes_(layout.header.size() * kQuotesAndMarks) {
    for (std::string_view name : layout.header) keyBytes_ += name.size();
  }

  std::string Prologue(const Spill&) const override { return std::string(JsonPrologue()); }
  // Every key and value quoted, with its colon and comma, and the added
  // members; a repeat's number is not reckoned.
  std::size_t RowBytes(std::size_t recordBytes) const override {
    return keyBytes_ + recordBytes + layout_.header.size() * kQuotesAndMarks + kAddedFieldsBytes;
  }
  std::string Epilogue(std::size_t rows) const override { return std::string(JsonEpilogue(rows)); }

 private:
  static constexpr std::size_t kQuotesAndMarks = 3;  // "key": and "value",

  void AppendRow(std::string& out, std::size_t rowNumber, const RecordCells& cells,
                 const RowResult& row, const Spill& spill) const override {
    AppendJsonRow(out, rowNumber, layout_, keys_, cells, row, units(), spill);
  }

  const LogLayout& layout_;  // the plan's
  JsonKeys keys_;            // for the "input" objects
  std::size_t keyBytes_;     // the header's names, quoted, with their colons
};

class TableAnswer final : public AnswerFormat {
 public:
  TableAnswer(TableLayout table, Units units, bool decimalComma)
      : AnswerFormat(units), table_(std::move(table)), decimalComma_(decimalComma) {
    table_.units = units;
  }

  std::string Prologue(const Spill&) const override {
    std::string header;
    AppendTableHeader(header, table_);
    return header;
  }
  // A line of the table, whatever the record.
  std::size_t RowBytes(std::size_t) const override { return kAddedFieldsBytes; }

 private:
  void AppendRow(std::string& out, std::size_t rowNumber, const RecordCells& cells,
                 const RowResult& row, const Spill&) const override {
    AppendTableRow(out, table_, rowNumber, cells, row, decimalComma_);
  }

  TableLayout table_;
  bool decimalComma_;
};

}  // namespace

std::string AnswerFormat::Row(std::size_t rowNumber, const RecordCells& cells,
                              const RowResult& answered, const Spill& spill) const {
  std::string text;
  AppendRow(text, rowNumber, cells, InUnits(answered, units_), spill);
  return text;
}

std::string AnswerFormat::Epilogue(std::size_t) const { return {}; }

LogPlan::LogPlan(LogLayout planned, const Options& options, bool decimalComma, std::size_t rows,
                 std::size_t answerColumns)
    : layout(std::move(planned)), fixedPair(options.pair), checks(options.checks) {
  layout.decimalComma = options.delimiter != ',';
  switch (options.format) {
    case OutputFormat::Csv:
      answer = std::make_unique<CsvAnswer>(layout, options, decimalComma,
                                           ErrorColumns(layout, fixedPair));
      break;
    case OutputFormat::Json:
      answer = std::make_unique<JsonAnswer>(layout, options.units);
      break;
    case OutputFormat::Table:
      answer = std::make_unique<TableAnswer>(LayTable(layout, rows, answerColumns), options.units,
                                             decimalComma);
      break;
  }
}

}  // namespace sprintova::slips
