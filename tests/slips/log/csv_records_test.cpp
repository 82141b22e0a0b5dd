/*
 * Holds the CSV reader to tables of good and malformed text at three levels: ReadCsv gives the
 * cells as strings, CsvScanner finds the records in a text that is still growing, and RecordCells
 * hands out the cells of one record. ReadCsv is compared with the values written in the two text
 * tables. The scanner test reuses the same texts and compares with IndexCsv, so a case added to
 * either table is tested in pieces too. The RecordCells test starts from cells instead, turns them
 * into text and reads them back.
 */
#include "slips/log/csv_records.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sprintova::slips {
namespace {

using Records = std::vector<std::vector<std::string>>;

struct ReadCase {
  const char* what;
  // A view made from a plain literal ends at its first zero byte. The case with a zero byte in a
  // cell therefore gives its length: a, line end, quote, zero, FF, quote, line end make 7 bytes.
  std::string_view text;
  std::vector<std::string> header;
  Records rows;
};

const ReadCase kReads[] = {
    {"plain", "a,b\n1,2\n3,4\n", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
    {"CR LF line ends", "a,b\r\n1,2\r\n", {"a", "b"}, {{"1", "2"}}},
    {"CR line ends", "a,b\r1,2\r3,4", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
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
    // Spaces, tabs and a CR alone are a blank line too, not a record of
    // one blank cell; a line of blanks that starts with the delimiter is a
    // record, and one inside quotes part of its cell.
    {"lines of blanks are skipped",
     "  \na,b\n \t\n1,2\n\t \r\n \r3,4\n  ",
     {"a", "b"},
     {{"1", "2"}, {"3", "4"}}},
    {"a line of blanks in a log of one column", "a\n \n1\n\t\n", {"a"}, {{"1"}}},
    {"a line of blanks inside quotes", "a,b\n\"x\n  \ny\",2\n", {"a", "b"},
     {{"x\n  \ny", "2"}}},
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
    // A failed ASSERT leaves the whole test, so the cases after it are not run; the trace says
    // which case it was.
    ASSERT_TRUE(read.ok()) << read.failure().message;
    EXPECT_EQ(read->header, c.header);
    EXPECT_EQ(read->rows, c.rows);
  }
}

// Here message is compared whole, not searched for a part, so a change of wording in the reader
// has to be made here as well.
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
    // Lines are counted alike whichever line ends a log uses.
    {"CR line ends: too many fields", "a,b\r1,2\r1,2,3\r", 3, "3 fields where the header has 2"},
    {"CR line ends: a quote left open", "a,b\r1,2\r3,\"4\r5,6\r", 3, "unclosed quote"},
    {"CR line ends: a quote inside a cell", "a,b\r\r1,2\r3,4\"5\r", 4,
     "quote inside a field that does not start with one"},
    {"CR line ends inside quotes, too few fields", "a,b\r\"x\ry\"\r", 2,
     "1 fields where the header has 2"},
    {"CR, LF and CR LF mixed", "a,b\r1,2\n1,2\r\n\r\n1,2\r1\n", 6,
     "1 fields where the header has 2"},
    {"nothing at all", "", 1, "no header row"},
    {"only blank lines", "\n\r\n\n", 1, "no header row"},
    {"lines of blanks alone", " \n\t\r\n", 1, "no header row"},
    {"lines of blanks are counted", "a,b\n \n\t\r1\n", 4, "1 fields where the header has 2"},
};

TEST(ReadCsv, NamesTheLineOfMalformedCsv) {
  for (const MalformedCase& c : kMalformed) {
    SCOPED_TRACE(c.what);
    const auto read = ReadCsv(c.text);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.failure().line, c.line);
    EXPECT_EQ(read.failure().message, c.message);
  }
}

// The program reads a log as it comes, in pieces of any size: a line end,
// a quoted line break or the byte order mark may be cut anywhere.
TEST(CsvScanner, ATextFedInPiecesGivesWhatTheWholeTextGives) {
  std::vector<std::string_view> texts;
  for (const ReadCase& c : kReads) texts.push_back(c.text);
  for (const MalformedCase& c : kMalformed) texts.push_back(c.text);
  for (std::string_view text : texts) {
    const auto whole = IndexCsv(text);
    // Pieces of 1 byte cut between every two bytes, so also between a CR and its LF and twice
    // inside the byte order mark. Pieces of 5 take the mark in whole.
    for (std::size_t piece : {1u, 2u, 5u}) {
      SCOPED_TRACE(testing::Message() << '"' << text << "\" in pieces of " << piece);
      CsvScanner scanner;
      std::optional<process::Failure> early;
      // Each Feed gets the text from its beginning, not just the new piece. The last stretch is
      // left to Finish: 5 bytes in pieces of 2 are fed as 2 and 4 bytes, then finished with 5. An
      // empty text goes straight to Finish, and after a failure the scanner is not called again.
      for (std::size_t end = piece; end < text.size() && !early; end += piece)
        if (const process::Result<void> fedSoFar = scanner.Feed(text.substr(0, end));
            !fedSoFar.ok())
          early = fedSoFar.failure();
      // A failure may show while feeding or only at the end; an open quote, for one, could still
      // be closed by bytes to come. Either way it must be the failure that the whole text gives.
      const process::Result<CsvIndex> fed = early ? *early : scanner.Finish(text);
      ASSERT_EQ(fed.ok(), whole.ok());
      if (!whole.ok()) {
        EXPECT_EQ(fed.failure().line, whole.failure().line);
        EXPECT_EQ(fed.failure().message, whole.failure().message);
        continue;
      }
      const CsvIndex& a = *whole;
      const CsvIndex& b = *fed;
      // The scanner yields only where records begin and end, so these bounds are compared and no
      // cell is read.
      EXPECT_EQ(b.header.begin, a.header.begin);
      EXPECT_EQ(b.header.end, a.header.end);
      ASSERT_EQ(b.records.size(), a.records.size());
      for (std::size_t r = 0; r < a.records.size(); ++r) {
        EXPECT_EQ(b.records[r].begin, a.records[r].begin);
        EXPECT_EQ(b.records[r].end, a.records[r].end);
      }
    }
  }
}

TEST(CsvScanner, ARecordTooLongIsRefusedAtItsLineBeforeTheRestIsRead) {
  struct Case {
    const char* what;
    // Owned strings, because these texts are put together at run time and a view of such a
    // temporary would dangle.
    std::string text;
    std::size_t line;
  } const cases[] = {
      {"an endless line", std::string(300, '\0'), 1},
      {"a long row after short ones", "a,b\n1,2\n\n3," + std::string(300, 'x') + "\n", 4},
      {"a quoted cell over many lines", "a,b\n1,\"" + std::string(100, '\n') + "\"\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CsvScanner scanner(',', 64);
    std::optional<process::Failure> error;
    std::size_t fed = 0;
    // Grows the text by 10 bytes a time; substr cuts a length past the end down to what is there.
    // If no failure ever comes, the loop still ends at the full text and the ASSERT below reports
    // it.
    while (!error && fed < c.text.size())
      if (const process::Result<void> fedSoFar =
              scanner.Feed(std::string_view(c.text).substr(0, fed += 10));
          !fedSoFar.ok())
        error = fedSoFar.failure();
    ASSERT_TRUE(error);
    EXPECT_LT(fed, c.text.size());  // what follows need not be read
    EXPECT_EQ(error->line, c.line);
    EXPECT_EQ(error->message, "record longer than 64 bytes");
  }
  // A record just within the limit, its line end included, is a record.
  const std::string text = "a\n" + std::string(63, 'x') + "\n";
  CsvScanner scanner(',', 64);
  // Finish works without a Feed before it. The record is 63 bytes and a line end, exactly 64.
  const auto read = scanner.Finish(text);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->records.size(), 1u);
}

TEST(ReadCsv, TakesHugeCellsAndThousandsOfColumns) {
  std::string header, row;
  for (int i = 0; i < 5000; ++i) {
    header += (i ? ",c" : "c") + std::to_string(i);
    // 4999 commas make 5000 empty fields. Put after the huge quoted cell, the same commas give
    // 5000 fields again, with only the first one filled.
    row += i ? "," : "";
  }
  const std::string huge(1 << 20, 'x');
  const auto read = ReadCsv(header + "\n" + row + "\n\"" + huge + "\"" + row + "\n");
  ASSERT_TRUE(read.ok());
  const CsvTable& table = *read;
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[1].size(), 5000u);
  EXPECT_EQ(table.rows[1][0], huge);
}

// A record's cells are held as a byte a field for its length, a table of
// the long ones, and where every 16th cell begins: the cases lie on the
// edges of each.
struct CellsCase {
  const char* what;
  std::vector<std::string> cells;
  bool quoted = false;  // every field in quotes, not only those that need them
};

std::string Many(std::size_t bytes, char c = 'x') { return std::string(bytes, c); }

// The cells "0", "1", "2" and so on all differ, so one taken from a wrong position shows.
std::vector<std::string> Numbered(std::size_t count) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < count; ++i) cells.push_back(std::to_string(i));
  return cells;
}

// `cells` with `cell` put at each of `at`.
std::vector<std::string> With(std::vector<std::string> cells, std::initializer_list<std::size_t> at,
                              const std::string& cell) {
  // Each index must be less than the number of cells, as nothing checks it here.
  for (std::size_t i : at) cells[i] = cell;
  return cells;
}

// A lone empty cell has to be quoted: bare, its record would be a blank line and be skipped. What
// counts for the length edges is also the field as it stands in the text. The cell of 252 bytes is
// 250 and two quotes; doubling those gives 254 and the enclosing quotes 256.
const CellsCase kCells[] = {
    {"empty fields first and last", {"", "a", ""}},
    {"one empty quoted field", {""}, true},
    {"fields of 254, 255 and 256 bytes", {Many(254), Many(255, 'y'), Many(256, 'z'), "a"}},
    {"the same, quoted", {Many(254), Many(255, 'y'), Many(256, 'z'), "a"}, true},
    {"a field of 253 bytes that its quotes make 255", {Many(253), "b"}, true},
    {"a field of 70,000 bytes between short ones", {"a", Many(70000), "b"}},
    {"a field of 70,000 bytes last", {"a", "b", Many(70000)}},
    {"15 cells", Numbered(15)},
    {"16 cells", Numbered(16)},
    {"17 cells", Numbered(17)},
    {"33 cells, quoted", Numbered(33), true},
    {"empty fields on either side of a block's start", With(Numbered(33), {14, 15, 16, 17, 31, 32}, "")},
    {"long fields on either side of a block's start",
     With(With(Numbered(40), {14, 16}, Many(255)), {15, 17, 33}, Many(300, 'q'))},
    {"a block of long fields alone", With(Numbered(48), {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                                          27, 28, 29, 30, 31}, Many(256))},
    {"doubled quotes in cells across a block's start",
     With(Numbered(34), {0, 15, 16, 33}, "say \"hi\"")},
    {"doubled quotes beside long fields and empty ones",
     With(With(With(Numbered(34), {15, 17}, "\"\"" + Many(300) + "\""), {14, 16}, ""), {18},
          Many(255))},
    {"a field of 252 bytes that its doubled quotes make 256",
     {"a", "\"" + Many(250) + "\"", "b"}},
    {"delimiters and line breaks inside quotes", With(Numbered(20), {15, 16}, "x,\r\ny")},
    {"cells not ASCII", {"é", "日本", "Ω", std::string("\xFF\x00", 2), "ß"}},
};

// `cells` as one record's text, each field quoted where it must be.
std::string RecordText(const std::vector<std::string>& cells, bool quoted) {
  std::string text;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::string& cell = cells[i];
    if (i > 0) text += ',';
    // A cell with a comma, a quote, a CR or an LF cannot stand bare, or it would be split or
    // refused when read back.
    if (!quoted && cell.find_first_of(",\"\r\n") == std::string::npos) {
      text += cell;
      continue;
    }
    text += '"';
    // A quote within the cell is written twice, so say "hi" becomes "say ""hi""".
    for (char c : cell) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    text += '"';
  }
  return text + "\n";
}

// Walks the cells from first to last, which is the reading in turn that the test compares with
// reading by index.
std::vector<std::string> Strings(const RecordCells& cells) {
  return std::vector<std::string>(cells.begin(), cells.end());
}

TEST(RecordCells, EveryCellIsFoundWhetherReadInTurnOrAlone) {
  // One set of cells for all the records, as a worker keeps it from row to row.
  RecordCells read;
  for (const CellsCase& c : kCells) {
    SCOPED_TRACE(c.what);
    const std::string row = RecordText(c.cells, c.quoted);
    // The header has as many fields as the record, since a record of another width is refused.
    const std::string text = RecordText(Numbered(c.cells.size()), false) + row;
    const process::Result<CsvIndex> index = IndexCsv(text);
    ASSERT_TRUE(index.ok()) << index.failure().message;
    ASSERT_EQ(index->records.size(), 1u);
    // Room for the cells is reserved before each ReadRecord. As the cases go from long to short
    // and back, anything left from an earlier record would show in a later one.
    read.Reserve(c.cells.size());
    ReadRecord(text, index->records[0], read);
    // Built from the strings without any CSV text, to set against the cells read from it.
    const RecordCells given(c.cells);
    const RecordCells* const both[] = {&read, &given};
    for (const RecordCells* cells : both) {
      ASSERT_EQ(cells->size(), c.cells.size());
      EXPECT_EQ(Strings(*cells), c.cells);
      // Last to first, so that no cell is found from the one before it.
      for (std::size_t i = c.cells.size(); i-- > 0;)
        EXPECT_EQ((*cells)[i], c.cells[i]) << "cell " << i;
    }
    // Equality goes by the cells, not by how they were written: 253 bytes in quotes take 255 in
    // the text and still equal the bare 253.
    EXPECT_TRUE(read == given);
  }
}

TEST(RecordCells, NoCellsAreEqualToNoCellsAndToNoneOther) {
  const RecordCells none;
  EXPECT_EQ(none.size(), 0u);
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(none.begin() == none.end());
  EXPECT_TRUE(none == RecordCells(std::vector<std::string>{}));
  // Neither side holds a byte of text; only the number of cells tells them apart.
  EXPECT_FALSE(none == RecordCells({""}));
  EXPECT_FALSE(RecordCells({"a", "b"}) == RecordCells({"a", "c"}));
  // The bytes run together are the same, "ab", so the comparison must also heed where each cell
  // ends.
  EXPECT_FALSE(RecordCells({"a", "b"}) == RecordCells({"ab"}));
}

}  // namespace
}  // namespace sprintova::slips
