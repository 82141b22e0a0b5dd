#include "slips/answer/answer_formats.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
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
    for (std::size_t i = table.header.size(); i-- > 0;) byName[table.header[i]] = table.rows[0][i];
    for (std::size_t i = 0; i < c.header.size(); ++i) {
      EXPECT_EQ(table.header[i], c.header[i]);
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

namespace {

using nlohmann::json;

class JsonOutput : public ::testing::Test {
 protected:
  // The whole document for rows of `cells` under `header`.
  json Document(std::vector<std::string> header,
                const std::vector<std::vector<std::string>>& rows) {
    const LogLayout layout = *MatchHeader(std::move(header));
    const JsonKeys keys = JsonInputKeys(layout);
    std::string out(JsonPrologue());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      results.push_back(EstimateRow(layout, rows[i], nullptr, *run));
      AppendJsonRow(out, i + 1, layout, keys, rows[i], results.back());
    }
    out += JsonEpilogue(rows.size());
    text = out;
    return json::parse(out);
  }
  std::unique_ptr<engine::SimulatedRun> run = std::make_unique<engine::SimulatedRun>();
  std::vector<RowResult> results;
  std::string text;
};

TEST_F(JsonOutput, AnEmptyLogIsAnEmptyArray) {
  EXPECT_EQ(Document({"60ft", "1320ft"}, {}), json::array());
}

TEST_F(JsonOutput, EachRowIsOneObjectOfFixedShape) {
  const json rows =
      Document({"date", "60ft", "1/4", "mph", "330ft"}, {{"d1", "1.50", "10.00", "139", ""},
                                                         {"d2", "0.9", "10", "", ""},
                                                         {"d3", "1.5", "fast", "", ""},
                                                         {"d4", "", "", "", ""}});
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.size(), 4u);
  // One object to a line, in the order of the rows.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);

  struct Shape {
    json pair;
    const char* status;
    json input;
    std::size_t estimates, errors;
  };
  const Shape kShapes[] = {
      {"60-1320",
       "estimated",
       {{"date", "d1"}, {"60ft", 1.5}, {"1/4", 10}, {"mph", 139}, {"330ft", nullptr}},
       22 + 1,
       1},  // every figure but 0-140 mph, the ratio; err_1320mph
      {"60-1320",
       "refused",
       {{"date", "d2"}, {"60ft", 0.9}, {"1/4", 10}, {"mph", nullptr}, {"330ft", nullptr}},
       0,
       0},
      {nullptr,
       "bad input",
       {{"date", "d3"}, {"60ft", 1.5}, {"1/4", "fast"}, {"mph", nullptr}, {"330ft", nullptr}},
       0,
       0},
      {nullptr,
       "missing",
       {{"date", "d4"}, {"60ft", nullptr}, {"1/4", nullptr}, {"mph", nullptr}, {"330ft", nullptr}},
       0,
       0},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const json& row = rows[i];
    const Shape& want = kShapes[i];
    std::vector<std::string> keys;
    for (const auto& [key, value] : row.items()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"errors", "estimates", "fit_miss", "input", "note",
                                              "pair", "row", "status"}));
    // The fit's miss is a number exactly where the row was estimated.
    EXPECT_EQ(row["fit_miss"].is_number(), want.estimates > 0);
    EXPECT_EQ(row["row"], i + 1);
    EXPECT_EQ(row["pair"], want.pair);
    EXPECT_EQ(row["status"], want.status);
    EXPECT_TRUE(row["note"].is_string());
    // Compared as numbers read back into singles.
    for (const auto& [key, value] : want.input.items()) {
      if (value.is_number())
        EXPECT_EQ(row["input"][key].get<float>(), value.get<float>()) << key;
      else
        EXPECT_EQ(row["input"][key], value) << key;
    }
    EXPECT_EQ(row["input"].size(), want.input.size());
    EXPECT_EQ(row["estimates"].size(), want.estimates);
    EXPECT_EQ(row["errors"].size(), want.errors);
  }
  EXPECT_FALSE(rows[0]["estimates"].contains("est_0_140"));
  EXPECT_TRUE(rows[0]["errors"].contains("err_1320mph"));
  EXPECT_FALSE(rows[0]["errors"].contains("err_60ft"));
}

TEST_F(JsonOutput, NumbersAreWrittenAsInTheCsv) {
  Document({"60ft", "1320ft"}, {{"1.50", "10.00"}});
  const RowResult& row = results[0];
  const std::string trap =
      "\"est_1320ft_trap\":" + NumberText(row.calculation.estimates.trapMph1320) + ",";
  EXPECT_NE(text.find(trap), std::string::npos) << text;
  EXPECT_NE(text.find("\"est_1320ft\":10,"), std::string::npos) << text;
}

// Headers whose names repeat, as written or once bytes that are not UTF-8
// are replaced, and whose made-up names are taken already: every cell is
// read back under a key of its own.
struct RepeatCase {
  const char* what;
  std::vector<std::string> header;
  std::vector<std::string> keys;  // the "input" object's, by column
};

const RepeatCase kRepeats[] = {
    {"a name three times",
     {"note", "60ft", "note", "1320ft", "note"},
     {"note", "60ft", "note#3", "1320ft", "note#5"}},
    {"a made-up name that a later column has",
     {"x", "x", "x#2", "60ft", "1320ft"},
     {"x", "x#3", "x#2", "60ft", "1320ft"}},
    {"made-up names taken in a run",
     {"x#2", "x", "x", "x#3", "x#4", "60ft", "1320ft"},
     {"x#2", "x", "x#5", "x#3", "x#4", "60ft", "1320ft"}},
    {"a repeat whose own number the repeat before it took",
     {"x", "x#3", "x", "x", "60ft", "1320ft"},
     {"x", "x#3", "x#4", "x#5", "60ft", "1320ft"}},
    {"two names that are no UTF-8 read alike",
     {"\xFF", "\xFE", "\xEF\xBF\xBD#2", "60ft", "1320ft"},
     {"\xEF\xBF\xBD", "\xEF\xBF\xBD#3", "\xEF\xBF\xBD#2", "60ft", "1320ft"}},
};

TEST_F(JsonOutput, RepeatedHeaderNamesKeepEveryCell) {
  // Each case as it is, and among as many other names again as a wide log
  // has, which the keys are found among otherwise (a table of a few names
  // against a sort of many).
  std::vector<RepeatCase> cases;
  for (const RepeatCase& c : kRepeats) {
    cases.push_back(c);
    RepeatCase wide = c;
    for (int i = 0; i < 200; ++i) {
      wide.header.push_back("other " + std::to_string(i));
      wide.keys.push_back(wide.header.back());
    }
    cases.push_back(std::move(wide));
  }
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.header.size()) + " columns");
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < c.header.size(); ++i)
      cells.push_back(c.header[i] == "60ft"     ? "1.5"
                      : c.header[i] == "1320ft" ? "10"
                                                : "cell " + std::to_string(i));
    const json rows = Document(c.header, {cells});
    const json& input = rows[0]["input"];
    // A repeated key would leave the parsed object short of a member.
    EXPECT_EQ(input.size(), c.header.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      ASSERT_TRUE(input.contains(c.keys[i])) << c.keys[i];
      if (input[c.keys[i]].is_string()) {
        EXPECT_EQ(input[c.keys[i]], cells[i]) << c.keys[i];
      }
    }
  }
}

TEST_F(JsonOutput, BytesThatAreNoUtf8BecomeReplacementCharacters) {
  const json rows = Document({"track\xFF", "60ft", "1320ft"}, {{"caf\xC3\xA9 \xC3", "1.5", "10"}});
  EXPECT_EQ(rows[0]["input"]["track\xEF\xBF\xBD"], "caf\xC3\xA9 \xEF\xBF\xBD");
}

}  // namespace

namespace {

// A header and row so wide that their texts are made in pieces: what the
// pieces add up to is the text made whole, in every format, for a header
// of names given twice and a cell that needs quotes.
TEST(AnswerPieces, ATextMadeInPiecesIsTheTextMadeWhole) {
  constexpr std::size_t kColumns = 80'000;
  std::vector<std::string> header = {"60ft", "1320ft"}, cells = {"1.5", "10"};
  for (std::size_t i = 2; i < kColumns; ++i) {
    header.push_back("a column of the log, " + std::to_string(i % (kColumns / 2)));
    cells.push_back(i == kColumns / 2 ? "a, \"quoted\" cell"
                                      : "a cell of the row, " + std::to_string(i));
  }
  auto run = std::make_unique<engine::SimulatedRun>();
  for (OutputFormat format : {OutputFormat::Csv, OutputFormat::Json, OutputFormat::Table}) {
    SCOPED_TRACE(static_cast<int>(format));
    Options options;
    options.format = format;
    const LogPlan plan = PlanLog(Layout(header), options, false);
    const RowResult row = EstimateRow(plan.layout, cells, nullptr, *run);
    const std::string whole = plan.answer->Prologue({}) + plan.answer->Row(2, cells, row);
    std::string pieces;
    std::size_t spilled = 0;
    const Spill spill = [&](std::string& text) {
      EXPECT_GE(text.size(), kTextPiece);
      pieces += text;
      text.clear();
      ++spilled;
    };
    pieces += plan.answer->Prologue(spill);
    pieces += plan.answer->Row(2, cells, row, spill);
    EXPECT_TRUE(pieces == whole);
    if (format != OutputFormat::Table) {
      EXPECT_GT(spilled, 1u);
    }
  }
}

}  // namespace

}  // namespace sprintova::slips
