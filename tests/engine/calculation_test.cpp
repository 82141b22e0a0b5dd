#include "engine/calculation.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/exponent_fit.hpp"
#include "engine/simulate_run.hpp"

namespace sprintova::engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();

struct PairCase {
  const char* name;
  std::int16_t choice;
  EnteredTimes times;
};

const PairCase kRefused[] = {
    {"choice 4 with a 1/8 mile time of 0", 4, {.time660 = 0.0f, .time1320 = 15.0f}},
    {"choice 4 with a 1/8 mile time of -0", 4, {.time660 = -0.0f, .time1320 = 15.0f}},
    {"choice 4 with a 1/4 mile time of 0", 4, {.time660 = 10.0f, .time1320 = 0.0f}},
    {"choice 4 with two negative times in ratio", 4, {.time660 = -10.0f, .time1320 = -15.0f}},
    {"choice 4 with the ramp's pole", 4, {.time660 = -1.5f, .time1320 = -2.25f}},
    {"choice 1 with a 330 ft time of 0", 1, {.time60 = 1.5f, .time330 = 0.0f}},
    {"choice 2 with a negative 1/8 mile time", 2, {.time60 = 1.5f, .time660 = -6.0f}},
    {"choice 3 with a negative 1/4 mile time", 3, {.time60 = 1.5f, .time1320 = -10.0f}},
    {"choice 3 with a 60 ft time of 0", 3, {.time60 = 0.0f, .time1320 = 10.0f}},
    {"choice 1 with a negative 60 ft time", 1, {.time60 = -1.5f, .time330 = 4.0f}},
    {"a far scale beyond the single range", 3, {.time60 = 1.5f, .time1320 = 1e-30f}},
    {"a denormal time", 3, {.time60 = 1.5f, .time1320 = kDenormal}},
    {"both scales beyond the single range", 4, {.time660 = 1e-20f, .time1320 = 1.5e-20f}},
    {"a NaN time", 2, {.time60 = 1.5f, .time660 = kNaN}},
    {"an infinite time", 3, {.time60 = 1.5f, .time1320 = kInf}},
    {"a negative infinite time", 4, {.time660 = -kInf, .time1320 = 15.0f}},
};

// The stepped run is four arrays of 2001 singles: kept off the stack.
bool Usable(std::int16_t choice, const EnteredTimes& times) {
  auto run = std::make_unique<SimulatedRun>();
  return Calculate(*PairOfChoice(choice), times, RunEstimates{}, *run, kNoBreakCheck)
      .usable;
}

TEST(Calculate, RefusesPairsTheEngineCannotComputeWith) {
  for (const PairCase& c : kRefused) EXPECT_FALSE(Usable(c.choice, c.times)) << c.name;
}

TEST(Calculate, RefusesAFitWhoseRunLeavesTheSingleRange) {
  // Both scales are equal at one trial, so it wins, and every scale of the fit
  // is finite; but at 1e35 the distance leaves the single range within 70 s.
  const EnteredTimes times{.time660 = 2.9999999e-20f, .time1320 = 4.56627835e-20f};
  const FitOutcome outcome =
      SearchExponent(RunModel{}, FitPointsOf(*PairOfChoice(4), times), kNoBreakCheck);
  ASSERT_TRUE(outcome.scalesFinite);
  ASSERT_GT(outcome.exponent, 0.0f);
  EXPECT_FALSE(Usable(4, times));
}

const PairCase kAccepted[] = {
    {"the 1.50 s and 10.00 s example", 3, {.time60 = 1.5f, .time1320 = 10.0f}},
    {"a second time below the 60 ft time", 1, {.time60 = 1.0f, .time330 = 0.01f}},
    {"equal times", 1, {.time60 = 1.0f, .time330 = 1.0f}},
    {"no trial beats the starting error", 1, {.time60 = 1.5f, .time330 = 0.005f}},
    {"tiny times that fall back to exponent 0", 4, {.time660 = 1e-19f, .time1320 = 1.5e-19f}},
    {"a 1/4 mile beyond 200 s", 3, {.time60 = 3.0f, .time1320 = 250.0f}},
    {"a huge time, whose scale is 0", 3, {.time60 = 1.5f, .time1320 = 3e38f}},
    {"times of other choices are not looked at",
     3,
     {.time60 = 1.5f, .time330 = kNaN, .time660 = -1.0f, .time1320 = 10.0f}},
    {"choice 4 at the lowest ratio", 4, {.time660 = 10.0f, .time1320 = 14.5f}},
};

TEST(Calculate, AcceptsEveryOtherPair) {
  for (const PairCase& c : kAccepted) EXPECT_TRUE(Usable(c.choice, c.times)) << c.name;
}

// The calculation is the fit and the run, done once: its figures are those
// of the two done one after the other, and it says which figures the run
// wrote, so that a caller starting from a blank record can tell a figure
// the run never reached from one that is 0.
TEST(Calculate, GivesTheFitAndTheRunAndWhichFiguresItWrote) {
  const TimingPair& pair = *PairOfChoice(3);
  const EnteredTimes times{.time60 = 1.50f, .time1320 = 10.00f};
  RunEstimates start;
  start.timeTo140 = 7.0f;  // a figure this run never writes keeps its value
  auto run = std::make_unique<SimulatedRun>();
  const Calculation result = Calculate(pair, times, start, *run, kNoBreakCheck);
  ASSERT_TRUE(result.usable);

  RunModel model;
  FitRunModel(model, pair, times, kNoBreakCheck);
  EXPECT_EQ(result.model.exponent, model.exponent);
  EXPECT_EQ(result.model.scale, model.scale);
  EXPECT_EQ(result.model.bestError, model.bestError);
  RunEstimates estimates = start;
  auto separate = std::make_unique<SimulatedRun>();
  SimulateRun(model, *separate, estimates, kNoBreakCheck);
  for (std::size_t k = 0; k < kEstimateCount; ++k) {
    const EstimateField& f = kEstimateFields[k];
    EXPECT_EQ(result.estimates.*f.field, estimates.*f.field) << f.name;
    // 140 mph is first passed beyond the 1/4 mile.
    EXPECT_EQ(result.written.test(k), f.field != &RunEstimates::timeTo140) << f.name;
  }
  EXPECT_EQ(result.estimates.timeTo140, 7.0f);
}

TEST(Calculate, AnUnfinishedTrapIsNotWritten) {
  // The run ends between the 1/4 mile trap's two ends.
  const EnteredTimes times{.time60 = 3.0f, .time1320 = 205.0f};
  auto run = std::make_unique<SimulatedRun>();
  const Calculation result =
      Calculate(*PairOfChoice(3), times, RunEstimates{}, *run, kNoBreakCheck);
  ASSERT_TRUE(result.usable);
  ASSERT_GT(run->stepDistance[kLastStep], 1254.0f);
  ASSERT_LE(run->stepDistance[kLastStep], 1320.0f);
  EXPECT_FALSE(result.written.test(EstimateIndex(&RunEstimates::trapMph1320)));
  EXPECT_EQ(result.estimates.trapMph1320, 0.0f);
  EXPECT_TRUE(result.written.test(EstimateIndex(&RunEstimates::trapMph660)));
}

}  // namespace
}  // namespace sprintova::engine
