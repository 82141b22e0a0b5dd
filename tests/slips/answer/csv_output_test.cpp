/*
 * Pins down the CSV form of an answer, from the quoting of one field to whole tables read back in.
 * A header is matched to a layout, which gives the error columns and the added names; then a row
 * is estimated, and header and row are appended to one string. Both must be built from the same
 * error columns, or cells would stand under the wrong names. ReadCsv parses the string, so the
 * tests see the columns as a reader does.
 */
#include "slips/answer/csv_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "slips/answer/output_fields.hpp"
#include "slips/log/csv_records.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {
namespace {

struct FieldCase {
  std::string_view field, written;
};

// A comma, a quote, a line feed or a carriage return forces quotes, and a quote inside is doubled:
// the two in say "hi" become four, plus the outer pair. Blanks within a field force nothing, so
// 1/4 mile stays bare.
const FieldCase kFields[] = {
    {"plain", "plain"},
    {"", ""},
    {"1/4 mile", "1/4 mile"},
    {"a,b", "\"a,b\""},
    {"say \"hi\"", "\"say \"\"hi\"\"\""},
    {"two\nlines", "\"two\nlines\""},
    {"cr\r", "\"cr\r\""},
    // Many readers trim unquoted cells: a blank at either end is quoted.
    {" lead", "\" lead\""},
    {"trail\t", "\"trail\t\""},
    {"in side", "in side"},
};

TEST(CsvOutput, QuotesAFieldOnlyWhereAReaderNeedsIt) {
  for (const FieldCase& c : kFields) {
    std::string out;
    AppendCsvField(out, c.field);
    EXPECT_EQ(out, c.written) << c.field;
  }
}

LogLayout Layout(std::vector<std::string> header) {
  return *MatchHeader(std::move(header));
}

TEST(CsvOutput, HeaderIsTheLogsOwnThenPairStatusNoteEstimatesAndErrors) {
  const LogLayout layout = Layout({"date", "ET", "1/8", "mph", "notes"});
  std::string out;
  AppendCsvHeader(out, layout, AddedColumnNames(layout.header, ErrorColumns(layout, nullptr)));
  // The log's own spellings stay, while the added names use feet: 1/8 gives err_660ft, ET gives
  // err_1320ft and mph gives err_1320mph. The log has no 60 ft column, so there is no err_60ft,
  // though est_60ft is there.
  EXPECT_EQ(out,
            "date,ET,1/8,mph,notes,pair,status,note,"
            "est_60ft,est_60ft_mph,est_330ft,est_330ft_mph,est_660ft,est_660ft_mph,"
            "est_660ft_trap,est_1000ft,est_1000ft_mph,est_1320ft,est_1320ft_mph,"
            "est_1320ft_trap,est_0_15,est_0_30,est_0_45,est_0_60,est_0_75,est_0_90,"
            "est_0_100,est_0_110,est_0_125,est_0_140,est_g60,est_ratio,fit_miss,"
            "err_660ft,err_1320ft,err_1320mph\n");
}

TEST(CsvOutput, RowReadsBackWithItsCellsUntouchedAndUnreachedFiguresEmpty) {
  const LogLayout layout = Layout({"date", "60ft", "1320ft", "notes"});
  // The leading blank, the quotes, the comma and the line feed each call for quoting, so cells
  // that come back equal show that nothing was trimmed and the row was not split.
  const std::vector<std::string> cells = {"2024-05-01", " 1.50", "10.00", "a \"good\", run\n"};
  auto run = std::make_unique<engine::SimulatedRun>();
  const RowResult row = EstimateRow(layout, cells, nullptr, *run);
  std::string out;
  AppendCsvHeader(out, layout, AddedColumnNames(layout.header, ErrorColumns(layout, nullptr)));
  AppendCsvRow(out, cells, row, ErrorColumns(layout, nullptr));

  const auto read = ReadCsv(out);
  ASSERT_TRUE(read.ok());
  const CsvTable& table = *read;
  ASSERT_EQ(table.rows.size(), 1u);
  const std::vector<std::string>& back = table.rows[0];
  ASSERT_EQ(back.size(), table.header.size());
  EXPECT_EQ(std::vector<std::string>(back.begin(), back.begin() + 4), cells);
  EXPECT_EQ(back[4], "60-1320");
  EXPECT_EQ(back[5], "estimated");
  EXPECT_EQ(back[6], "");
  // Gives a text that no cell holds when the column is absent, so a missing column is told apart
  // from an empty cell.
  const auto at = [&](std::string_view name) {
    for (std::size_t i = 0; i < table.header.size(); ++i)
      if (table.header[i] == name) return back[i];
    return std::string("no such column");
  };
  // The worked example: the run passes 140 mph only beyond 1320 ft.
  EXPECT_EQ(at("est_60ft"), "1.5007195");
  EXPECT_EQ(at("est_1320ft"), "10");
  EXPECT_EQ(at("est_0_125"), "8.138578");
  EXPECT_EQ(at("est_0_140"), "");
  EXPECT_EQ(at("est_ratio"), "1.5579879");
  // The fit passes through the 1/4 mile time and misses the 60 ft time by
  // what the best exponent leaves: its own miss, no error of the estimate.
  EXPECT_EQ(at("fit_miss"), "0.0007195473");
  // The two times this row was fitted to still have their error columns, since another row may use
  // another pair, but the row leaves them empty.
  EXPECT_EQ(at("err_60ft"), "");
  EXPECT_EQ(at("err_1320ft"), "");
}

// Logs whose own columns have the names the answer adds, as a log does that
// keeps its own notes, or an answer read back in: read by name, every cell
// of the log and every added figure is still there.
struct ClashCase {
  const char* what;
  std::vector<std::string> header;
  std::vector<std::string> cells;
  // The added columns' names that differ from their usual form.
  std::vector<std::pair<std::string, std::string>> renamed;
};

// A clash is settled by the first free number from 2: with status, status_2 and status_3 taken,
// the added column is status_4. In the second case the log's err_1320mph clashes with nothing,
// because a log without a speed column gets no added column of that name.
const ClashCase kClashes[] = {
    {"a log with its own note",
     {"date", "60ft", "1320ft", "note"},
     {"2006", "1.5", "10", "session result"},
     {{"note", "note_2"}}},
    {"an answer read back in",
     {"60ft", "1320ft", "pair", "status", "note", "est_60ft", "err_1320mph", "est_ratio"},
     {"1.5", "10", "60-330", "refused", "old", "1.6", "0.5", "2"},
     {{"pair", "pair_2"},
      {"status", "status_2"},
      {"note", "note_2"},
      {"est_60ft", "est_60ft_2"},
      {"est_ratio", "est_ratio_2"}}},
    {"the suffixed form taken too",
     {"60ft", "1320ft", "mph", "status", "status_2", "status_3", "err_1320mph"},
     {"1.5", "10", "", "a", "b", "c", "d"},
     {{"status", "status_4"}, {"err_1320mph", "err_1320mph_2"}}},
    {"a name the log repeats",
     {"note", "60ft", "note", "1320ft"},
     {"first", "1.5", "second", "10"},
     {{"note", "note_2"}}},
    {"names that only look alike keep their form",
     {"60ft", "1320ft", "Note", " status", "pair "},
     {"1.5", "10", "a", "b", "c"},
     {}},
};

TEST(CsvOutput, NoAddedColumnSharesANameWithAnotherColumn) {
  auto run = std::make_unique<engine::SimulatedRun>();
  for (const ClashCase& c : kClashes) {
    SCOPED_TRACE(c.what);
    const LogLayout layout = Layout(c.header);
    const std::vector<std::size_t> errorColumns = ErrorColumns(layout, nullptr);
    const std::vector<std::string> added = AddedColumnNames(layout.header, errorColumns);
    const RowResult row = EstimateRow(layout, c.cells, nullptr, *run);
    ASSERT_EQ(row.status, RowStatus::Estimated);
    std::string out;
    AppendCsvHeader(out, layout, added);
    AppendCsvRow(out, c.cells, row, errorColumns);

    const auto read = ReadCsv(out);
    ASSERT_TRUE(read.ok());
    const CsvTable& table = *read;
    ASSERT_EQ(table.rows.size(), 1u);
    // Read by name, as csv.DictReader or pandas would: the log's own
    // columns where a name repeats in the log itself, its first.
    std::map<std::string, std::string> byName;
    // Runs from the last column to the first, so that the first of a repeated name is written last
    // and stays: note ends as "first", not "second".
    for (std::size_t i = table.header.size(); i-- > 0;) byName[table.header[i]] = table.rows[0][i];
    for (std::size_t i = 0; i < c.header.size(); ++i) {
      EXPECT_EQ(table.header[i], c.header[i]);
      // The search covers only the columns before i and returns its end when the name is new. The
      // second note, at i = 2, is found at 0 and so is not looked up by name.
      const bool firstOfItsName =
          std::find(c.header.begin(), c.header.begin() + i, c.header[i]) == c.header.begin() + i;
      if (firstOfItsName) {
        EXPECT_EQ(byName[c.header[i]], c.cells[i]) << c.header[i];
      }
    }
    std::map<std::string, std::string> expected;
    for (const char* name : {"pair", "status", "note", "est_60ft", "est_ratio"})
      expected[name] = name;
    for (const auto& [usual, given] : c.renamed) expected[usual] = given;
    const std::set<std::string> own(c.header.begin(), c.header.end());
    std::set<std::string> addedSeen;
    for (const std::string& name : added) {
      EXPECT_FALSE(own.contains(name)) << name;
      EXPECT_TRUE(addedSeen.insert(name).second) << name;
    }
    // Each case has 1.5 s at 60 ft and 10 s at 1320 ft, so one set of figures serves them all,
    // whatever an old answer's own pair or est_60ft cells say.
    EXPECT_EQ(byName[expected["pair"]], "60-1320");
    EXPECT_EQ(byName[expected["status"]], "estimated");
    EXPECT_EQ(byName[expected["note"]], "");
    EXPECT_EQ(byName[expected["est_60ft"]], "1.5007195");
    EXPECT_EQ(byName[expected["est_ratio"]], "1.5579879");
    for (const auto& [usual, given] : c.renamed)
      EXPECT_NE(std::find(added.begin(), added.end(), given), added.end()) << given;
  }
}

}  // namespace
}  // namespace sprintova::slips
