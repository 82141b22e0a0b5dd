#include "slips/csv_reader.hpp"

#include <csv.h>

#include <optional>
#include <utility>

namespace sprintova::slips {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Fields are kept whole: a blank is part of the cell it stands in.
int NoBlanks(unsigned char) { return 0; }

// Receives libcsv's fields and record ends. The parser is fed one line at a
// time, so the line of every event is the line being fed.
struct Collector {
  std::size_t line = 1;       // the line being fed
  std::size_t fieldLine = 1;  // where the next field starts
  std::size_t recordLine = 1;
  std::vector<std::string> record;
  CsvTable table;
  bool haveHeader = false;
  std::optional<CsvError> error;

  void Field(const char* bytes, std::size_t size) {
    if (record.empty()) recordLine = fieldLine;
    record.emplace_back(bytes, size);
    fieldLine = line;
  }

  void RecordEnd(int terminator) {
    // After a line feed the next field starts on the next line; libcsv
    // reports every line end, a blank line's too, as the end of a record.
    fieldLine = terminator == '\n' ? line + 1 : line;
    if (record.empty() || error) return;
    if (!haveHeader) {
      table.header = std::move(record);
      haveHeader = true;
    } else if (record.size() != table.header.size()) {
      error = CsvError{recordLine, std::to_string(record.size()) + " fields where the header has " +
                                       std::to_string(table.header.size())};
    } else {
      table.rows.push_back(std::move(record));
    }
    record.clear();
    record.reserve(table.header.size());
  }
};

void OnField(void* bytes, std::size_t size, void* collector) {
  static_cast<Collector*>(collector)->Field(static_cast<const char*>(bytes), size);
}

void OnRecordEnd(int terminator, void* collector) {
  static_cast<Collector*>(collector)->RecordEnd(terminator);
}

class Parser {
 public:
  Parser() {
    csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL);
    csv_set_space_func(&parser_, NoBlanks);
  }
  ~Parser() { csv_free(&parser_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  csv_parser* get() { return &parser_; }

 private:
  csv_parser parser_{};
};

// Why strict parsing stopped at `offending`.
std::string ParseErrorMessage(csv_parser* parser, char offending) {
  if (csv_error(parser) != CSV_EPARSE) return csv_strerror(csv_error(parser));
  return offending == '"' ? "quote inside a field that does not start with one"
                          : "text after the closing quote of a field";
}

}  // namespace

std::variant<CsvTable, CsvError> ReadCsv(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Parser parser;
  Collector collector;
  while (!text.empty() && !collector.error) {
    const std::size_t lineEnd = text.find('\n');
    const std::size_t size = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    const std::size_t parsed =
        csv_parse(parser.get(), text.data(), size, OnField, OnRecordEnd, &collector);
    if (parsed < size)
      return CsvError{collector.line, ParseErrorMessage(parser.get(), text[parsed])};
    text.remove_prefix(size);
    if (lineEnd != std::string_view::npos) ++collector.line;
  }
  if (collector.error) return *collector.error;
  if (csv_fini(parser.get(), OnField, OnRecordEnd, &collector) != 0)
    return CsvError{collector.fieldLine, "unclosed quote"};
  if (collector.error) return *collector.error;
  if (!collector.haveHeader) return CsvError{1, "no header row"};
  return std::move(collector.table);
}

}  // namespace sprintova::slips
