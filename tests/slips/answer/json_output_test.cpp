/*
 * Checks the JSON answer both as parsed values and as raw text. The fixture matches a header,
 * derives the input keys once, then appends prologue, rows and epilogue in that order and parses
 * the whole. It keeps the text beside the parsed value, since parsing hides how a number was
 * spelled and lets repeated keys fall together. The cases cover a row's shape for each status,
 * number text, repeated header names and bytes that are not UTF-8.
 */
#include "slips/answer/json_output.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "slips/answer/output_fields.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {
namespace {

using nlohmann::json;

// Document fills results and text as a side effect: text holds the last call's document, while
// results grows over the calls of one test. GoogleTest makes a new fixture for each test, so
// results[0] is the first row of that test's first call.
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
  // The four rows reach one status each: the first is estimated, 0.9 s at 60 ft is refused, the
  // word "fast" is bad input, and a row with no figures is missing.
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
    // Counts of members. For the first row, the 24 est_ names less est_0_140 leave 23; its errors
    // hold only err_1320mph, as 60ft and 1/4 make the fit and 330ft is empty.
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
    // The loop goes over the expected keys only, so the size is what catches an extra one.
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
  // The closing comma fixes where the number ends, so that 10 below cannot match the start of a
  // longer text such as 10.0.
  const std::string trap = "\"est_1320ft_trap\":" + NumberText(row.calculation.estimates.trapMph1320) + ",";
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

// A repeat takes # and its own column number, counted from 1, and counts on while a column,
// earlier or later, has that name. In the third case the second x is column 3; x#3 and x#4 are
// taken, so it gets x#5.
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
    {"two names that are no UTF-8 read alike",
     {"\xFF", "\xFE", "\xEF\xBF\xBD#2", "60ft", "1320ft"},
     {"\xEF\xBF\xBD", "\xEF\xBF\xBD#3", "\xEF\xBF\xBD#2", "60ft", "1320ft"}},
};

TEST_F(JsonOutput, RepeatedHeaderNamesKeepEveryCell) {
  for (const RepeatCase& c : kRepeats) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> cells;
    // Columns other than the two times carry their index, as in "cell 2", so a cell under the
    // wrong key shows.
    for (std::size_t i = 0; i < c.header.size(); ++i)
      cells.push_back(c.header[i] == "60ft"     ? "1.5"
                      : c.header[i] == "1320ft" ? "10"
                                                : "cell " + std::to_string(i));
    const json rows = Document(c.header, {cells});
    const json& input = rows[0]["input"];
    // A repeated key would leave the parsed object short of a member.
    EXPECT_EQ(input.size(), c.header.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      // The test must stop here on a missing key, since reading one from a const json object is
      // undefined.
      ASSERT_TRUE(input.contains(c.keys[i])) << c.keys[i];
      if (input[c.keys[i]].is_string()) {
        EXPECT_EQ(input[c.keys[i]], cells[i]) << c.keys[i];
      }
    }
  }
}

TEST_F(JsonOutput, BytesThatAreNoUtf8BecomeReplacementCharacters) {
  // C3 A9 is a whole character and stays; the lone C3 at the end lacks its second byte and is
  // replaced, as FF is in the key.
  const json rows = Document({"track\xFF", "60ft", "1320ft"}, {{"caf\xC3\xA9 \xC3", "1.5", "10"}});
  EXPECT_EQ(rows[0]["input"]["track\xEF\xBF\xBD"], "caf\xC3\xA9 \xEF\xBF\xBD");
}

}  // namespace
}  // namespace sprintova::slips
