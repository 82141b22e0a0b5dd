#include "engine/trap_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/calculation.hpp"
#include "engine/estimate_fields.hpp"
#include "engine/run_model.hpp"
#include "engine/simulate_run.hpp"

namespace sprintova::engine {
namespace {

// The trap speed a trial finds from a few steps is the one the whole stepped
// run gives, bit for bit, at both traps and across the grid, for slow and
// fast cars, and for a run that never completes the trap.
TEST(TrapSpeedOfModel, IsTheSteppedRunsTrapSpeed) {
  struct Case {
    std::int16_t feet;
    float time;
  };
  const Case cases[] = {{1320, 12.60f}, {1320, 6.50f}, {660, 8.05f},  {660, 4.10f},
                        {1320, 4.0f},   {660, 0.3f},   {1320, 199.0f}, {1320, 250.0f}};
  auto run = std::make_unique<SimulatedRun>();
  for (const Case& c : cases) {
    for (float exponent : {1.4f, 1.55f, 1.79901862f, 1.1f, 2.2f}) {
      RunModel model;
      model.exponent = exponent;
      model.scale = Store(PointScale(model, c.feet, c.time, exponent));
      RunEstimates estimates;
      SimulateRun(model, *run, estimates, kNoBreakCheck);
      const float stepped = c.feet == 1320 ? estimates.trapMph1320 : estimates.trapMph660;
      EXPECT_EQ(TrapSpeedOfModel(model, c.feet, c.time), stepped)
          << c.feet << " ft in " << c.time << " s at exponent " << exponent;
      // A guess far from the truth finds the same steps.
      EXPECT_EQ(TrapSpeedOfModel(model, c.feet, c.time * 3), stepped);
      EXPECT_EQ(TrapSpeedOfModel(model, c.feet, 0.0f), stepped);
    }
  }
}

TEST(SearchExponentToTrap, KeepsTheTrialNearestTheEnteredSpeed) {
  const RunModel constants;
  const TrapPoint point{1320, 12.60f, 107.2f};
  const FitOutcome outcome = SearchExponentToTrap(constants, point, kNoBreakCheck);
  EXPECT_EQ(outcome.trials, 400);
  ASSERT_GT(outcome.bestTrial, 1);
  ASSERT_LT(outcome.bestTrial, outcome.trials);
  float exponent = kFirstTrialExponent;
  for (int k = 1; k <= outcome.trials; ++k, exponent = NextTrialExponent(exponent)) {
    const TrapTrial trial = EvaluateTrapTrial(constants, point, exponent);
    if (k < outcome.bestTrial) {
      EXPECT_GT(trial.trialError, outcome.bestError) << k;
    } else if (k > outcome.bestTrial) {
      EXPECT_GE(trial.trialError, outcome.bestError) << k;
    } else {
      EXPECT_EQ(trial.trialExponent, outcome.exponent);
    }
  }
  EXPECT_LT(outcome.bestError, 0.5f);
}

// The calculation's run passes through the time and gives, at the trap,
// the speed its fit chose: the miss it states is the run's own.
TEST(CalculateFromTrap, RunPassesTheTimeAndMissesTheTrapByTheFitsError) {
  struct Case {
    std::int16_t feet;
    float time, trap;
    float RunEstimates::*timeField;
    float RunEstimates::*trapField;
  };
  const Case cases[] = {
      {1320, 12.60f, 107.2f, &RunEstimates::calcTime1320, &RunEstimates::trapMph1320},
      {660, 8.05f, 86.1f, &RunEstimates::calcTime660, &RunEstimates::trapMph660},
      {1320, 6.55f, 209.0f, &RunEstimates::calcTime1320, &RunEstimates::trapMph1320},
  };
  auto run = std::make_unique<SimulatedRun>();
  for (const Case& c : cases) {
    const Calculation result = CalculateFromTrap({c.feet, c.time, c.trap}, RunEstimates{}, *run,
                                                 kNoBreakCheck);
    ASSERT_TRUE(result.usable) << c.time;
    EXPECT_FALSE(result.fitAtGridEdge) << c.time;
    EXPECT_NEAR(result.estimates.*c.timeField, c.time, 0.0015f);
    EXPECT_EQ(Store(Abs(Ext(result.estimates.*c.trapField) - Ext(c.trap))),
              result.model.bestError);
  }
}

TEST(CalculateFromTrap, RefusesWhatTheFitCannotUse) {
  auto run = std::make_unique<SimulatedRun>();
  for (const TrapPoint point : {TrapPoint{1320, 0.0f, 100.0f}, TrapPoint{1320, 10.0f, 0.0f},
                                TrapPoint{660, -1.0f, 80.0f}, TrapPoint{660, 6.0f, -3.0f}})
    EXPECT_FALSE(
        CalculateFromTrap(point, RunEstimates{}, *run, kNoBreakCheck).usable);
}

TEST(SearchExponentToTrap, SearchesTheGridItIsGiven) {
  int trials = 0;
  const auto count = [&] { ++trials; };
  const TrialGrid wide{1.0f, 2.2f, 0.001f};
  SearchExponentToTrap(RunModel{}, {1320, 12.6f, 107.2f}, count, wide);
  EXPECT_GT(trials, 1150);
}

}  // namespace
}  // namespace sprintova::engine
