// A golden log through sprintova-slips, each row's figures read back from
// the CSV output and checked bit for bit against what the dialogue's first
// cycle computes when the same two cells are typed at its prompts.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "dialogue/calculation.hpp"
#include "dialogue/menu.hpp"
#include "dialogue/program_state.hpp"
#include "dialogue/time_entry.hpp"
#include "engine/estimate_fields.hpp"
#include "engine/estimated_ratio.hpp"
#include "slips/answer/output_fields.hpp"
#include "slips/log/csv_records.hpp"
#include "slips/rows/pair_choice.hpp"
#include "support/slips_run.hpp"
#include "support/test_backend.hpp"

namespace sprintova::slips {
namespace {

// Real passes, street cars, the worked example, bounds of the checks, odd
// ways of typing a number, pairs the fit cannot use and a run too slow to
// reach every mark in its 200 s.
constexpr std::string_view kGoldenLog =
    "date,class,60ft,330ft,1/8,1000ft,1/4,1/8 mph,mph,notes\n"
    "2006,Pro Stock,0.993,2.794,4.281,5.559,6.636,165.62,209.26,session result\n"
    "2006,Pro Stock,1.009,2.789,4.269,5.543,6.622,166.37,206.80,session result\n"
    ",Nostalgia Funny Car,1.164,2.996,4.438,5.668,6.736,170.75,207.27,session result\n"
    "2008,street car,,,,10.875,12.8692,,106.56,1000 ft and 1/4 mile only\n"
    "2024,worked example,1.50,,,,10.00,,,\n"
    "2024,street,2.10,5.95,9.21,11.9,14.31,77.4,96.9,all increments\n"
    "2024,street,1.85,5.2,8.05,,12.6,,,\n"
    "2024,bracket,1.00,3.3,6,,8.7,,,60 ft at the lower bound\n"
    "2024,bracket,3.00,7.9,11.5,,17.1,,,60 ft at the upper bound\n"
    "2024,bracket,3.01,8,11.6,,17.3,,,60 ft just above\n"
    "2024,bracket,,,10.00,,14.50,,,ratio at the lower bound\n"
    "2024,bracket,,,10.00,,16.50,,,ratio at the upper bound\n"
    "2024,bracket,,,10.00,,14.49,,,ratio just below\n"
    "2024,bracket,,,10,,12,,,ratio 1.2\n"
    "2024,odd,1.5E0, 4.2 ,+6.5!,,10#,,,typed oddly\n"
    "2024,odd,&H2,,,,15,,,hexadecimal\n"
    "2024,odd,1.5,0,,,,,,a second time of 0\n"
    "2024,odd,,,1.0,,1.5,,,60 mph within the first step\n"
    "2024,slow,2.9,,,,250,,,the 1/4 mile after 200 s\n";

// The dialogue's state after its first cycle for one pair: the menu choice,
// the two times typed, the checks and, when accepted, the calculation.
struct DialogueCycle {
  bool accepted = false;
  std::unique_ptr<dialogue::ProgramState> state;
};

DialogueCycle RunDialogueCycle(const engine::TimingPair& pair, const std::string& nearText,
                               const std::string& farText) {
  test_support::TestBackend backend;
  backend.Type(std::to_string(pair.choice) + "\r" + nearText + "\r" + farText + "\r");
  backend.Type(" ");  // answers the rejection screen, if there is one
  console::Console console(backend);
  DialogueCycle cycle;
  // As the program starts: every figure 0.
  cycle.state = std::make_unique<dialogue::ProgramState>();
  dialogue::ProgramState& state = *cycle.state;
  dialogue::MenuEntry(console, state);
  EXPECT_EQ(state.inputChoice, pair.choice);
  dialogue::EnterTimes(console, state, pair);
  cycle.accepted =
      dialogue::CheckTimes(console, state, pair) && dialogue::RunCalculation(console, state, pair);
  return cycle;
}

class GoldenLog : public ::testing::Test {
 protected:
  void SetUp() override {
    log = *ReadCsv(kGoldenLog);
    layout = *MatchHeader(log.header);
  }

  // The answer as the program writes it, read back as CSV.
  CsvTable Answer(const LogPair* fixedPair) {
    Options options = test_support::SlipsOptions();
    options.pair = fixedPair;
    const test_support::SlipsRun run = test_support::RunSlipsOn(kGoldenLog, options);
    EXPECT_TRUE(run.committed) << run.messages;
    return *ReadCsv(run.answer);
  }

  std::optional<std::string> Cell(std::size_t row, const engine::DistanceMark& mark) const {
    const std::string& text = log.rows[row][*layout.inputColumn[TimeColumnOf(mark)]];
    if (text.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    return text;
  }

  CsvTable log;
  LogLayout layout;
};

std::string At(const CsvTable& table, std::size_t row, std::string_view column) {
  for (std::size_t i = 0; i < table.header.size(); ++i)
    if (table.header[i] == column) return table.rows[row][i];
  ADD_FAILURE() << "no column " << column;
  return {};
}

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Every figure of the answer's row against the dialogue's: an empty cell is
// a figure the run never reached, which the fresh dialogue shows as 0.
void ExpectSameFigures(const CsvTable& answer, std::size_t row,
                       const dialogue::ProgramState& state) {
  for (std::size_t k = 0; k < engine::kEstimateCount; ++k) {
    const engine::EstimateField& field = engine::kEstimateFields[k];
    const std::string text = At(answer, row, EstimateColumnNames()[k]);
    const float dialogue = state.runEstimates.*field.field;
    if (text.empty()) {
      EXPECT_EQ(Bits(dialogue), 0u) << field.key << " is empty but the dialogue has " << dialogue;
    } else {
      EXPECT_EQ(Bits(std::strtof(text.c_str(), nullptr)), Bits(dialogue))
          << field.key << " " << text;
    }
  }
  const std::string ratio = At(answer, row, "est_ratio");
  if (!ratio.empty()) {
    EXPECT_EQ(Bits(std::strtof(ratio.c_str(), nullptr)),
              Bits(engine::EstimatedRatio(state.runEstimates)));
  }
}

TEST_F(GoldenLog, EveryPairOfEveryRowGivesTheDialoguesFiguresToTheLastBit) {
  for (const engine::TimingPair& pair : engine::kTimingPairs) {
    const CsvTable answer = Answer(&LogPairOf(pair));
    std::size_t accepted = 0, refused = 0;
    for (std::size_t row = 0; row < log.rows.size(); ++row) {
      const auto nearText = Cell(row, *pair.nearMark), farText = Cell(row, *pair.farMark);
      if (!nearText || !farText) {
        EXPECT_EQ(At(answer, row, "status"), "missing");
        continue;
      }
      SCOPED_TRACE(testing::Message() << "row " << row + 1 << ", pair " << pair.menuText << ": "
                                      << *nearText << " and " << *farText);
      const DialogueCycle cycle = RunDialogueCycle(pair, *nearText, *farText);
      EXPECT_EQ(At(answer, row, "status"), cycle.accepted ? "estimated" : "refused");
      EXPECT_EQ(At(answer, row, "pair"), PairName(LogPairOf(pair)));
      if (cycle.accepted) ExpectSameFigures(answer, row, *cycle.state);
      ++(cycle.accepted ? accepted : refused);
    }
    // The log holds rows the dialogue accepts and rows it refuses, for every pair.
    EXPECT_GT(accepted, 0u) << pair.menuText;
    EXPECT_GT(refused, 0u) << pair.menuText;
  }
}

TEST_F(GoldenLog, AutoUsesTheFirstPairTheDialogueAccepts) {
  const CsvTable answer = Answer(nullptr);
  for (std::size_t row = 0; row < log.rows.size(); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row + 1);
    std::optional<DialogueCycle> first;
    const LogPair* firstPair = nullptr;
    for (const LogPair* pair : AutoPairOrder()) {
      if (pair->times == nullptr) continue;  // the dialogue has no pair of a time and trap
      const engine::TimingPair& times = *pair->times;
      const auto nearText = Cell(row, *times.nearMark), farText = Cell(row, *times.farMark);
      if (!nearText || !farText) continue;
      DialogueCycle cycle = RunDialogueCycle(times, *nearText, *farText);
      if (cycle.accepted) {
        first = std::move(cycle);
        firstPair = pair;
        break;
      }
    }
    if (!first) {
      // Only a time and its trap speed, tried after every pair of two times.
      if (At(answer, row, "status") == "estimated") {
        EXPECT_TRUE(PairNamed(At(answer, row, "pair"))->times == nullptr);
      }
      continue;
    }
    EXPECT_EQ(At(answer, row, "status"), "estimated");
    EXPECT_EQ(At(answer, row, "pair"), PairName(*firstPair));
    ExpectSameFigures(answer, row, *first->state);
  }
}

}  // namespace
}  // namespace sprintova::slips
