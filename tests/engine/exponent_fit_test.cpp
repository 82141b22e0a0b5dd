/*
 * Tests the fit of a run model to two timed points, and the helpers it is built from. Each trial
 * exponent gives one scale per point; the fit keeps the trial whose two scales differ least and
 * takes the far point's scale. Whole fits are held against one table of expected results, while
 * later tests follow single trials, the stepping of the exponent and the choice of points. Most
 * values are compared for equality, so a change in rounding shows.
 */
#include "engine/exponent_fit.hpp"

#include <gtest/gtest.h>

#include "engine/run_model.hpp"

namespace sprintova::engine {
namespace {

// Entered times are the singles nearest to the decimals typed.
struct FitCase {
  const char* name;
  std::int16_t choice;
  EnteredTimes times;
  // With no winning trial the exponent is 0 and the error keeps its starting value of 1000000.
  float exponent, scale, bestError;
  int bestTrial;  // from 1; 0 for none
  bool atEdge;
};

// Other tests pick rows 0 and 4 by index, so new rows belong at the end. With equal times of 1 s
// the scales stand as the distances do, 550 for 330 ft and 100 for 60 ft, which gives an error of
// 450 at every trial; only a strictly smaller error replaces the best, so trial 1 stays.
const FitCase kFitCases[] = {
    {"both points agree best at the 116th trial",
     3,
     {.time60 = 1.80f, .time1320 = 11.50f},
     1.5150053501129150390625f,
     35.348674774169921875f,
     0.014240264892578125f,
     116,
     false},
    {"a power of 1 at every trial: the tie keeps the first",
     1,
     {.time60 = 1.0f, .time330 = 1.0f},
     1.39999997615814208984375f,
     550.0f,
     450.0f,
     1,
     true},
    {"the error grows from the first trial on",
     2,
     {.time60 = 1.3f, .time660 = 6.0f},
     1.39999997615814208984375f,
     61.984073638916015625f,
     2.658123016357421875f,
     1,
     true},
    {"the error falls across the grid: the 400th trial wins",
     1,
     {.time60 = 1.5f, .time330 = 100.0f},
     1.7990186214447021484375f,
     0.084096260368824005126953125f,
     43.312042236328125f,
     400,
     true},
    {"no trial beats the starting error",
     1,
     {.time60 = 1.5f, .time330 = 0.005f},
     0.0f,
     983.46533203125f,
     1000000.0f,
     0,
     true},
    {"a 1.50 s 60 ft and a 10.00 s 1/4 mile",
     3,
     {.time60 = 1.50f, .time1320 = 10.00f},
     1.46400296688079833984375f,
     49.668323516845703125f,
     0.041748046875f,
     65,
     false},
};

TEST(FitRunModel, FindsTheExponentScaleAndErrorOfEachCase) {
  for (const FitCase& c : kFitCases) {
    RunModel model;
    FitRunModel(model, *PairOfChoice(c.choice), c.times, kNoBreakCheck);
    EXPECT_EQ(model.exponent, c.exponent) << c.name;
    EXPECT_EQ(model.scale, c.scale) << c.name;
    EXPECT_EQ(model.bestError, c.bestError) << c.name;
    // The ramp is not fitted: both its values come out the same for every case.
    EXPECT_EQ(model.rampExponent, 1.0f) << c.name;
    EXPECT_EQ(model.rampOffset, 1.5f) << c.name;
  }
}

TEST(FitRunModel, SaysWhichTrialWonAndWhetherThatIsAnEdgeOfTheGrid) {
  for (const FitCase& c : kFitCases) {
    RunModel model;
    const FitOutcome outcome = FitRunModel(model, *PairOfChoice(c.choice), c.times, kNoBreakCheck);
    EXPECT_EQ(outcome.trials, 400) << c.name;
    EXPECT_EQ(outcome.bestTrial, c.bestTrial) << c.name;
    EXPECT_EQ(AtEdgeOfGrid(outcome), c.atEdge) << c.name;
  }
}

// An error of 0.0142 left over from the first fit would pass for a result of the second, which
// finds nothing, so each fit has to reset exponent and error itself.
TEST(FitRunModel, SecondFitStartsAfresh) {
  const FitCase& found = kFitCases[0];
  const FitCase& none = kFitCases[4];
  RunModel model;
  FitRunModel(model, *PairOfChoice(found.choice), found.times, kNoBreakCheck);
  FitRunModel(model, *PairOfChoice(none.choice), none.times, kNoBreakCheck);
  EXPECT_EQ(model.exponent, 0.0f);
  EXPECT_EQ(model.bestError, 1000000.0f);
  EXPECT_EQ(model.scale, none.scale);

  FitRunModel(model, *PairOfChoice(found.choice), found.times, kNoBreakCheck);
  EXPECT_EQ(model.exponent, found.exponent);
  EXPECT_EQ(model.bestError, found.bestError);
  EXPECT_EQ(model.scale, found.scale);
}

TEST(FitRunModel, FittedModelPassesThroughBothPoints) {
  RunModel model;
  FitRunModel(model, *PairOfChoice(3), kFitCases[0].times, kNoBreakCheck);
  // The scale is the far point's, so the 1/4 mile is met exactly; the near point is off by the
  // ratio of the two scales, 60 x 35.348675 / 35.334435 = 60.02418 ft.
  EXPECT_NEAR(Store(ModelDistance(model, 1.80f)), 60.02418, 0.000005);
  EXPECT_EQ(Store(ModelDistance(model, 11.50f)), 1320.0f);
}

TEST(FitRunModel, MakesFourHundredTrials) {
  // Summing 1.4 + 0.001 in singles drifts above the grid, so 1.8 itself is
  // never reached; computing the k-th trial directly would make 401.
  int trials = 0;
  // The break check runs once per trial, which makes it a trial counter.
  const auto countTrial = [&] { ++trials; };
  RunModel model;
  FitRunModel(model, *PairOfChoice(3), kFitCases[0].times, countTrial);
  EXPECT_EQ(trials, 400);
}

TEST(FitRunModel, LetsTheBreakCheckEndTheFit) {
  struct Break {};
  int trials = 0;
  const auto breakAtTenth = [&] {
    if (++trials == 10) throw Break{};
  };
  RunModel model;
  // What the check throws passes out through the fit, and no further check follows the tenth.
  EXPECT_THROW(FitRunModel(model, *PairOfChoice(3), kFitCases[0].times, breakAtTenth), Break);
  EXPECT_EQ(trials, 10);
}

TEST(PairOfChoice, KnowsNoChoiceOutsideTheMenu) {
  const std::int16_t outside[] = {-1, 0, 5};
  for (std::int16_t choice : outside) EXPECT_EQ(PairOfChoice(choice), nullptr) << choice;
}

TEST(TrialExponents, DriftAboveTheDecimalGrid) {
  // Indexed by trial number from 1; slot 401 holds the first exponent past the limit, the one that
  // ends the grid.
  float trial[402] = {};
  trial[1] = kFirstTrialExponent;
  for (int k = 2; k <= 401; ++k) trial[k] = NextTrialExponent(trial[k - 1]);
  EXPECT_EQ(trial[1], 1.39999997615814208984375f);
  EXPECT_EQ(trial[101], 1.50000465f);
  EXPECT_EQ(trial[201], 1.60000932f);
  EXPECT_EQ(trial[301], 1.70001400f);
  EXPECT_EQ(trial[400], 1.79901862f);
  EXPECT_LE(trial[400], kTrialExponentLimit);
  EXPECT_EQ(trial[401], 1.80001867f);
  EXPECT_GT(trial[401], kTrialExponentLimit);
}

TEST(EvaluateTrial, ScalesAndErrorsAroundTheBestTrial) {
  const FitPoints points = FitPointsOf(*PairOfChoice(3), kFitCases[0].times);
  float e = kFirstTrialExponent;
  // The start is trial 1, so 114 steps lead to trial 115.
  for (int k = 1; k < 115; ++k) e = NextTrialExponent(e);
  const RunModel model;
  const FitTrial t115 = EvaluateTrial(model, points, e);
  const FitTrial t116 = EvaluateTrial(model, points, NextTrialExponent(e));
  const FitTrial t117 = EvaluateTrial(model, points, NextTrialExponent(NextTrialExponent(e)));
  // Each tolerance is half a unit of the last decimal written.
  EXPECT_NEAR(t115.trialError, 0.0799065, 0.00000005);
  EXPECT_NEAR(t116.nearScale, 35.334435, 0.0000005);
  EXPECT_NEAR(t116.farScale, 35.348675, 0.0000005);
  // The far scale less the near one, 35.348675 - 35.334435 = 0.014240, smaller than the error of
  // either neighbour.
  EXPECT_EQ(t116.trialError, 0.014240264892578125f);
  EXPECT_NEAR(t117.trialError, 0.0512276, 0.00000005);
}

TEST(FitPointsOf, TakesTheShorterDistanceAsNearPoint) {
  // Four different times, so that one taken from the wrong field shows.
  const EnteredTimes times{.time60 = 1.0f, .time330 = 2.0f, .time660 = 3.0f, .time1320 = 4.0f};
  struct Row {
    std::int16_t choice, nearDistance;
    float nearTime;
    std::int16_t farDistance;
    float farTime;
  };
  const Row rows[] = {
      {1, 60, 1.0f, 330, 2.0f},
      {2, 60, 1.0f, 660, 3.0f},
      {3, 60, 1.0f, 1320, 4.0f},
      {4, 660, 3.0f, 1320, 4.0f},
  };
  for (const Row& row : rows) {
    const TimingPair* pair = PairOfChoice(row.choice);
    ASSERT_NE(pair, nullptr) << row.choice;
    const FitPoints points = FitPointsOf(*pair, times);
    EXPECT_EQ(points.nearPoint.distance, row.nearDistance) << row.choice;
    EXPECT_EQ(points.nearPoint.time, row.nearTime) << row.choice;
    EXPECT_EQ(points.farPoint.distance, row.farDistance) << row.choice;
    EXPECT_EQ(points.farPoint.time, row.farTime) << row.choice;
  }
}

}  // namespace
}  // namespace sprintova::engine
