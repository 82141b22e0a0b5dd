/*
 * Checks ReadCsv on whole texts: cells must come back byte for byte, and malformed text must give
 * a CsvError with the right line and message. Two tables hold the small cases, and a last test
 * covers very large input. The result is a variant, so each test makes sure which alternative it
 * holds before reading it.
 */
#include "slips/csv_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace sprintova::slips {
namespace {

using Records = std::vector<std::vector<std::string>>;

struct ReadCase {
  const char* what;
  std::string_view text;
  std::vector<std::string> header;
  Records rows;
};

// The text with a zero byte in it is given its length, 7, because a view built from the bare
// literal would end at that byte. The byte order mark stands in a literal of its own, since the
// "da" of date would otherwise be read as more hex digits of \xBF.
const ReadCase kReads[] = {
    {"plain", "a,b\n1,2\n3,4\n", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
    {"CR LF line ends", "a,b\r\n1,2\r\n", {"a", "b"}, {{"1", "2"}}},
    {"no line end after the last record", "a,b\n1,2", {"a", "b"}, {{"1", "2"}}},
    {"blanks are part of a cell", "a,b\n 1 ,\t2\n", {"a", "b"}, {{" 1 ", "\t2"}}},
    {"quotes around commas, quotes and line breaks",
     "a,b,c\n\"x,y\",\"say \"\"hi\"\"\",\"two\nlines\"\n",
     {"a", "b", "c"},
     {{"x,y", "say \"hi\"", "two\nlines"}}},
    {"empty cells, quoted and not", "a,b,c\n,\"\",\n", {"a", "b", "c"}, {{"", "", ""}}},
    {"blank lines are skipped",
     "\na,b\n\n1,2\n\r\n\n3,4\n\n",
     {"a", "b"},
     {{"1", "2"}, {"3", "4"}}},
    {"a byte order mark is dropped",
     "\xEF\xBB\xBF"
     "date,et\n1,2\n",
     {"date", "et"},
     {{"1", "2"}}},
    {"a header alone", "a,b\n", {"a", "b"}, {}},
    {"any byte in a quoted cell",
     std::string_view("a\n\"\0\xFF\"\n", 7),
     {"a"},
     {{std::string("\0\xFF", 2)}}},
};

TEST(ReadCsv, ReadsRecordsByteForByte) {
  for (const ReadCase& c : kReads) {
    SCOPED_TRACE(c.what);
    const auto read = ReadCsv(c.text);
    // The message is read only when the assertion fails, that is, when read does hold a CsvError.
    ASSERT_TRUE(std::holds_alternative<CsvTable>(read)) << std::get<CsvError>(read).message;
    EXPECT_EQ(std::get<CsvTable>(read).header, c.header);
    EXPECT_EQ(std::get<CsvTable>(read).rows, c.rows);
  }
}

struct MalformedCase {
  const char* what;
  std::string_view text;
  std::size_t line;
  const char* message;
};

const MalformedCase kMalformed[] = {
    {"a quote left open runs to the end: the line where it opens", "a,b\n1,2\n3,\"4\n5,6\n7,8\n", 3,
     "unclosed quote"},
    {"the same after CR LF line ends", "a,b\r\n1,2\r\n3,\"4\r\n", 3, "unclosed quote"},
    {"a quote opening a later field of a multi-line record", "a,b\n\"x\ny\",\"z\n", 3,
     "unclosed quote"},
    {"a quote inside an unquoted cell", "a,b\n1,2\n3,4\"5\n", 3,
     "quote inside a field that does not start with one"},
    {"text after a closing quote", "a,b\n\"1\"x,2\n", 2, "text after the closing quote of a field"},
    {"a blank after a closing quote", "a,b\n\"1\" ,2\n", 2,
     "text after the closing quote of a field"},
    {"too many fields", "a,b\n1,2\n1,2,3\n", 3, "3 fields where the header has 2"},
    {"too few, on the line where the record starts", "a,b\n1,2\n\"one\nrecord\"\n", 3,
     "1 fields where the header has 2"},
    {"a short last record without a line end", "a,b\n1", 2, "1 fields where the header has 2"},
    {"nothing at all", "", 1, "no header row"},
    {"only blank lines", "\n\r\n\n", 1, "no header row"},
};

TEST(ReadCsv, NamesTheLineOfMalformedCsv) {
  for (const MalformedCase& c : kMalformed) {
    SCOPED_TRACE(c.what);
    const auto read = ReadCsv(c.text);
    ASSERT_TRUE(std::holds_alternative<CsvError>(read));
    EXPECT_EQ(std::get<CsvError>(read).line, c.line);
    EXPECT_EQ(std::get<CsvError>(read).message, c.message);
  }
}

TEST(ReadCsv, TakesHugeCellsAndThousandsOfColumns) {
  std::string header, row;
  for (int i = 0; i < 5000; ++i) {
    header += (i ? ",c" : "c") + std::to_string(i);
    row += i ? "," : "";
  }
  const std::string huge(1 << 20, 'x');
  // row is 4999 commas, which make 5000 empty cells in the first record; with the quoted cell in
  // front they still make 5000 in the second.
  const auto read = ReadCsv(header + "\n" + row + "\n\"" + huge + "\"" + row + "\n");
  ASSERT_TRUE(std::holds_alternative<CsvTable>(read));
  const CsvTable& table = std::get<CsvTable>(read);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[1].size(), 5000u);
  EXPECT_EQ(table.rows[1][0], huge);
}

}  // namespace
}  // namespace sprintova::slips
