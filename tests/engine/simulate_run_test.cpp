/*
 * Runs whole simulations and checks the step tables, the figures at each mark and the steps at
 * which those figures were written. Most tests fit a model to two entered times and pass it to
 * Record, which keeps a copy of the estimates for each step; StepsWriting then compares
 * neighbouring copies to find where a field changed. The WorkedExample tests share one recorded
 * run and only read it. The other tests build their own runs for the edges: marks never reached,
 * traps left pending, very fast runs and a break part of the way through.
 */
#include "engine/simulate_run.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/exponent_fit.hpp"
#include "engine/run_model.hpp"

namespace sprintova::engine {
namespace {

// Whether `value` shows as `printed` when printed with as many decimals.
testing::AssertionResult PrintsAs(float value, std::string_view printed) {
  const std::size_t point = printed.find('.');
  // The expected text sets the precision: "1.50072" has five characters after the point, so the
  // value is printed with %.5f. Text without a point asks for no decimals.
  const int decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(printed.size() - point - 1);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  if (printed == text) return testing::AssertionSuccess();
  return testing::AssertionFailure() << value << " prints as " << text << ", not " << printed;
}

// A run with the figures as they stood after every step: the break check is
// called as each step starts, so what it sees is what the step before left.
struct RecordedRun {
  SimulatedRun run;
  RunEstimates estimates;
  std::vector<RunEstimates> afterStep;  // afterStep[2000]: as SimulateRun returned them
};

std::unique_ptr<RecordedRun> Record(const RunModel& model, const RunEstimates& start = {}) {
  auto recorded = std::make_unique<RecordedRun>();
  recorded->estimates = start;
  std::vector<RunEstimates> atStart;
  // The lambda reads the very estimates SimulateRun is filling, so each copy shows them as they
  // stand when the check is called.
  const auto snapshot = [&] { atStart.push_back(recorded->estimates); };
  SimulateRun(model, recorded->run, recorded->estimates, snapshot);
  EXPECT_EQ(atStart.size(), 2001u) << "one break check per step";
  // The first copy was taken before step 0 and is dropped, which moves the copy made at the start
  // of step 1 to afterStep[0]. That leaves 2000 entries; the returned estimates become the last
  // one, so anything cleared at the end of the run appears there.
  recorded->afterStep.assign(atStart.begin() + 1, atStart.end());
  recorded->afterStep.push_back(recorded->estimates);
  return recorded;
}

// The steps at which a figure changed.
std::vector<int> StepsWriting(const RecordedRun& r, float RunEstimates::* field,
                              const RunEstimates& start = {}) {
  // Only a change of value counts, so writing the same number again goes unseen. The field in
  // `start` must match what Record was given, or step 0 is reported as a write that never
  // happened.
  std::vector<int> steps;
  float previous = start.*field;
  for (int i = 0; i <= kLastStep; ++i) {
    const float now = r.afterStep[i].*field;
    if (now != previous) steps.push_back(i);
    previous = now;
  }
  return steps;
}

// The choice decides which two times are read: 1 to 3 pair 60 ft with 330, 660 or 1320 ft, and 4
// pairs 660 with 1320 ft. The caller must set those two, and the choice must name a pair because
// the result of PairOfChoice is dereferenced unchecked.
RunModel Fitted(std::int16_t choice, const EnteredTimes& times) {
  RunModel model;
  FitRunModel(model, *PairOfChoice(choice), times, kNoBreakCheck);
  return model;
}

class WorkedExample : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Recorded once for the suite and handed to a raw pointer, which TearDownTestSuite deletes.
    // The accessors return const references so that one test cannot disturb the next.
    recorded_ = Record(Fitted(3, {.time60 = 1.50f, .time1320 = 10.00f})).release();
  }
  static void TearDownTestSuite() { delete recorded_; }
  static const RecordedRun& Recorded() { return *recorded_; }
  static const SimulatedRun& Run() { return recorded_->run; }
  static const RunEstimates& Estimates() { return recorded_->estimates; }

 private:
  static inline RecordedRun* recorded_ = nullptr;
};

TEST_F(WorkedExample, StepsAsTabled) {
  struct Row {
    int step;
    const char *t, *d, *v, *a;
  };
  // Speed is the mean over the step just taken: step 1 covers 0.6399 ft in 0.1 s, which is 6.399
  // ft/s or 4.3629 mph. Acceleration is the change of speed over the same 0.1 s, in ft/s², so step
  // 1 gives 63.99 and step 2, from 4.3629 to 8.8532 mph, gives 65.86.
  const Row rows[] = {
      {0, "0.0", "0.0000", "0.0000", "0.0000"},
      {1, "0.1", "0.6399", "4.3629", "63.9894"},
      {2, "0.2", "1.9384", "8.8532", "65.8573"},
      {3, "0.3", "3.7879", "12.6106", "55.1095"},
      {4, "0.4", "6.1515", "16.1155", "51.4046"},
      {15, "1.5", "59.9496", "45.6396", "32.0133"},
      {16, "1.6", "66.9529", "47.7497", "30.9479"},
      {22, "2.2", "114.9607", "59.1385", "25.8997"},
      {23, "2.3", "123.8867", "60.8589", "25.2333"},
      {99, "9.9", "1299.6333", "138.1589", "10.3951"},
      {100, "10.0", "1320.0000", "138.8633", "10.3322"},
      {101, "10.1", "1340.4694", "139.5633", "10.2661"},
  };
  const SimulatedRun& run = Run();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    EXPECT_TRUE(PrintsAs(run.stepTime[row.step], row.t));
    EXPECT_TRUE(PrintsAs(run.stepDistance[row.step], row.d));
    EXPECT_TRUE(PrintsAs(run.stepSpeed[row.step], row.v));
    EXPECT_TRUE(PrintsAs(run.stepAccel[row.step], row.a));
  }
  // 0.1 s is stored as the single nearest to it.
  EXPECT_EQ(run.stepTime[1], 0.1f);
  // Step 2000 is the last, so a mark not reached by 200 s is not reached at all.
  EXPECT_EQ(run.stepTime[2000], 200.0f);
}

TEST_F(WorkedExample, EachFigureIsWrittenOnceAtItsStep) {
  struct Figure {
    const char* name;
    float RunEstimates::* field;
    const char* printed;
    float exact;
    int step;
  };
  // Each figure is interpolated between the step that reaches its mark and the one before. 60 ft
  // lies 0.0504 ft into the 7.0033 ft between steps 15 and 16, so the time is 1.5 + 0.1 * 0.0072 =
  // 1.50072 s. 60 mph lies halfway between steps 22 and 23, where the acceleration is about 25.566
  // ft/s²; divided by 32 that is 0.7989 G.
  const Figure figures[] = {
      {"calcTime60", &RunEstimates::calcTime60, "1.50072", 1.50071955f, 16},
      {"instantMph60", &RunEstimates::instantMph60, "45.6548", 45.6547546f, 16},
      {"calcTime330", &RunEstimates::calcTime330, "4.16286", 4.16285896f, 42},
      {"instantMph330", &RunEstimates::instantMph330, "87.0491", 87.0491104f, 42},
      {"calcTime660", &RunEstimates::calcTime660, "6.41853", 6.41853476f, 65},
      {"instantMph660", &RunEstimates::instantMph660, "110.396", 110.395935f, 65},
      {"calcTime1000", &RunEstimates::calcTime1000, "8.36303", 8.36302662f, 84},
      {"instantMph1000", &RunEstimates::instantMph1000, "126.765", 126.764664f, 84},
      {"calcTime1320", &RunEstimates::calcTime1320, "10.0000", 10.0f, 100},
      {"instantMph1320", &RunEstimates::instantMph1320, "138.863", 138.863327f, 100},
      {"timeTo15", &RunEstimates::timeTo15, "0.368173", 0.368172646f, 4},
      {"timeTo30", &RunEstimates::timeTo30, "0.854942", 0.854941785f, 9},
      {"timeTo45", &RunEstimates::timeTo45, "1.47070", 1.47069848f, 15},
      {"timeTo60", &RunEstimates::timeTo60, "2.25008", 2.25007653f, 23},
      {"timeTo75", &RunEstimates::timeTo75, "3.22348", 3.22347546f, 33},
      {"timeTo90", &RunEstimates::timeTo90, "4.41551", 4.41551352f, 45},
      {"timeTo100", &RunEstimates::timeTo100, "5.34083", 5.34083366f, 54},
      {"timeTo110", &RunEstimates::timeTo110, "6.37530", 6.37529898f, 64},
      {"timeTo125", &RunEstimates::timeTo125, "8.13858", 8.13857841f, 82},
      {"gForceAt60", &RunEstimates::gForceAt60, "0.798937", 0.798936665f, 23},
  };
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(PrintsAs(Estimates().*f.field, f.printed));
    EXPECT_EQ(Estimates().*f.field, f.exact);
    // A single entry proves that later steps, which also lie beyond the mark, leave the figure
    // alone.
    EXPECT_EQ(StepsWriting(Recorded(), f.field), std::vector<int>{f.step});
  }
}

TEST_F(WorkedExample, TrapsWaitAsSpeedPlus1000ThenTakeTheMean) {
  const SimulatedRun& run = Run();
  struct Trap {
    const char* name;
    float RunEstimates::* field;
    int pendingStep, meanStep;
    const char* printed;
    float exact;
  };
  // Step 100 lies exactly on 1320 ft, which does not pass the strict upper bound.
  const Trap traps[] = {
      {"1/8 mile", &RunEstimates::trapMph660, 61, 65, "109.290", 109.289909f},
      {"1/4 mile", &RunEstimates::trapMph1320, 97, 101, "138.151", 138.150726f},
  };
  for (const Trap& trap : traps) {
    SCOPED_TRACE(trap.name);
    EXPECT_EQ(StepsWriting(Recorded(), trap.field),
              (std::vector<int>{trap.pendingStep, trap.meanStep}));
    // The first step past the lower bound parks its speed with 1000 added. For the quarter mile,
    // step 97 leaves about 1136.738; step 101 takes the 1000 off again and averages 136.738 with
    // 139.563 to get 138.151. The expected value goes through Store because the field holds a
    // single.
    EXPECT_EQ(Recorded().afterStep[trap.pendingStep].*trap.field,
              Store(Ext(run.stepSpeed[trap.pendingStep]) + 1000));
    EXPECT_TRUE(PrintsAs(Estimates().*trap.field, trap.printed));
    EXPECT_EQ(Estimates().*trap.field, trap.exact);
  }
}

TEST_F(WorkedExample, QuarterMileMarkLandsExactlyOnAStep) {
  const SimulatedRun& run = Run();
  // Asserted first, because the two comparisons below hold only when the mark and the step
  // coincide. A mark counts as reached on equality, unlike the upper bound of a trap.
  ASSERT_EQ(run.stepDistance[100], 1320.0f);
  EXPECT_EQ(Estimates().calcTime1320, run.stepTime[100]);
  EXPECT_EQ(Estimates().instantMph1320, run.stepSpeed[100]);
}

TEST_F(WorkedExample, SpeedsPassedBeyondTheQuarterMileAreNotTimed) {
  const SimulatedRun& run = Run();
  // Step 101 is at 139.5633 mph and gains about 0.7 mph a step, so the search stops at step 102,
  // already past the 1340 ft of step 101.
  int first140 = 1;
  while (run.stepSpeed[first140] <= 140) ++first140;
  EXPECT_GT(run.stepDistance[first140], 1320.0f);
  EXPECT_EQ(Estimates().timeTo140, 0.0f);
  EXPECT_TRUE(StepsWriting(Recorded(), &RunEstimates::timeTo140).empty());
}

TEST(SimulateRun, LowSpeedMarksAreTimedBeyondTheQuarterMile) {
  // A slow run: 1320 ft at 40 s, 60 mph only after some 190 s.
  const auto r = Record(Fitted(3, {.time60 = 3.0f, .time1320 = 40.0f}));
  const std::vector<int> steps = StepsWriting(*r, &RunEstimates::timeTo60);
  // Asserted because steps[0] is read next. Unlike the 140 mph mark above, 60 mph is still timed
  // when it is passed beyond 1320 ft.
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_GT(r->run.stepDistance[steps[0]], 1320.0f);
  EXPECT_GT(r->estimates.timeTo60, 100.0f);
  EXPECT_EQ(r->estimates.timeTo75, 0.0f);
}

TEST(SimulateRun, SixtyMphWithinTheFirstStepGivesNegativeG) {
  // The first step starts from an acceleration of 0, so the absolute change
  // puts the figure below 0 rather than between the two steps.
  const auto r = Record(Fitted(4, {.time660 = 1.0f, .time1320 = 1.5f}));
  EXPECT_EQ(StepsWriting(*r, &RunEstimates::gForceAt60), std::vector<int>{1});
  // The value does not depend on the model. 60 mph is 88 ft/s, and the first step's acceleration
  // is its speed over 0.1 s, so the interpolated share is always 880 ft/s². Taken from 0 and
  // divided by 32, that gives -27.5.
  EXPECT_TRUE(PrintsAs(r->estimates.gForceAt60, "-27.5"));
}

TEST(SimulateRun, ExponentZeroRunStartsAtAThirdOfItsScale) {
  // No trial beat the starting error: distance starts at scale / 3 = 327.8 ft
  // and stays below the scale, 983.5 ft. Marks at or below the start, or at or
  // above the scale, keep the previous calculation's figures.
  const RunModel model = Fitted(1, {.time60 = 1.5f, .time330 = 0.005f});
  ASSERT_EQ(model.exponent, 0.0f);
  // A 7 still present afterwards means the run never wrote that figure. The traps are left out and
  // start at 0.
  const RunEstimates previous{.calcTime60 = 7, .instantMph60 = 7, .calcTime330 = 7,
                              .instantMph330 = 7, .calcTime660 = 7, .instantMph660 = 7,
                              .calcTime1000 = 7, .instantMph1000 = 7, .calcTime1320 = 7,
                              .instantMph1320 = 7};
  const auto r = Record(model, previous);
  EXPECT_FLOAT_EQ(r->run.stepDistance[0], model.scale / 3);
  EXPECT_LT(r->run.stepDistance[kLastStep], model.scale);

  const RunEstimates& e = r->estimates;
  for (float kept : {e.calcTime60, e.instantMph60, e.calcTime1000, e.instantMph1000,
                     e.calcTime1320, e.instantMph1320}) {
    EXPECT_EQ(kept, 7.0f);
  }
  for (float written : {e.calcTime330, e.instantMph330, e.calcTime660, e.instantMph660}) {
    EXPECT_NE(written, 7.0f);
  }
  // The window from 594 to 660 ft lies between the start and the scale, so this trap opens and
  // completes; a value of 1000 or more would mean it was still pending. The other window opens at
  // 1254 ft, beyond the scale, and is never entered.
  EXPECT_GT(e.trapMph660, 0.0f);
  EXPECT_LT(e.trapMph660, 1000.0f);
  EXPECT_EQ(e.trapMph1320, 0.0f);
  EXPECT_TRUE(StepsWriting(*r, &RunEstimates::trapMph1320).empty());
}

TEST(SimulateRun, TrapPendingAtRestShowsZero) {
  // An exponent-0 model already beyond 594 ft at rest: the pending value is
  // 0 + 1000, which the strict completion test never takes.
  const RunModel model = Fitted(2, {.time60 = 1.5f, .time660 = 0.005f});
  ASSERT_EQ(model.exponent, 0.0f);
  const auto r = Record(model);
  ASSERT_GT(r->run.stepDistance[0], 594.0f);
  ASSERT_GT(r->run.stepDistance[kLastStep], 660.0f);
  EXPECT_EQ(r->afterStep[0].trapMph660, 1000.0f);
  // The marker outlives every step but the last, so the 0 below comes from the end of the run and
  // not from a completed trap.
  EXPECT_EQ(r->afterStep[kLastStep - 1].trapMph660, 1000.0f);
  EXPECT_EQ(r->estimates.trapMph660, 0.0f);
  // The other window is entered and left during the run and keeps its mean.
  EXPECT_GT(r->estimates.trapMph1320, 0.0f);
  EXPECT_LT(r->estimates.trapMph1320, 1000.0f);
}

TEST(SimulateRun, TrapLeftPendingWhenTheRunEndsInsideTheWindowShowsZero) {
  RunModel model;
  model.exponent = 1.4f;
  // Built by hand to place the end of the run: 1290 ft at 200 s is past the 1254 ft where the
  // window opens and short of the 1320 ft where it closes.
  model.scale = Store(PointScale(model, 1290, 200.0f, model.exponent));
  const RunEstimates previous{.calcTime1320 = 7, .instantMph1320 = 7};
  const auto r = Record(model, previous);
  ASSERT_GT(r->run.stepDistance[kLastStep], 1254.0f);
  ASSERT_LE(r->run.stepDistance[kLastStep], 1320.0f);
  // The car is moving when it enters this window, so the pending value is above 1000, not equal to
  // it as for a trap entered at rest.
  EXPECT_GT(r->afterStep[kLastStep - 1].trapMph1320, 1000.0f);
  EXPECT_EQ(r->estimates.trapMph1320, 0.0f);
  EXPECT_EQ(r->estimates.calcTime1320, 7.0f);
  EXPECT_GT(r->estimates.trapMph660, 0.0f);
}

TEST(SimulateRun, TrapOfARunFasterThan1000MphIsTheMeanOfItsTwoSpeeds) {
  // The field alone cannot tell such a trap from a pending one; the mean is
  // kept, neither cleared nor averaged again at later steps.
  const auto r = Record(Fitted(4, {.time660 = 1.0f, .time1320 = 1.5f}));
  const SimulatedRun& run = r->run;
  int below = 0;
  while (run.stepDistance[below] <= 1254) ++below;
  int above = below;
  while (run.stepDistance[above] <= 1320) ++above;
  // Repeats the roundings of the run. Storing speed + 1000 as a single drops low bits of the
  // speed, so a mean taken straight from the two speeds could differ in the last digit and fail
  // the exact comparison.
  const float pending = Store(Ext(run.stepSpeed[below]) + 1000);
  const float mean = Store(((Ext(pending) - 1000) + Ext(run.stepSpeed[above])) / 2);
  ASSERT_GT(mean, 1000.0f);
  EXPECT_EQ(r->estimates.trapMph1320, mean);
  EXPECT_EQ(StepsWriting(*r, &RunEstimates::trapMph1320), (std::vector<int>{below, above}));
}

TEST(SimulateRun, MarksReachedOnlyAfter200SecondsKeepThePreviousFigures) {
  auto first = Record(Fitted(3, {.time60 = 1.50f, .time1320 = 10.00f}));
  RunEstimates carried = first->estimates;
  // Zeroes the times from rest and the traps but keeps the times and speeds at the distances,
  // which is why the checks below expect old figures for some fields and 0 for others.
  ResetEstimates(carried);
  const auto second = Record(Fitted(1, {.time60 = 3.0f, .time330 = 250.0f}), carried);
  ASSERT_LT(second->run.stepDistance[kLastStep], 330.0f);
  const RunEstimates& was = first->estimates;
  const RunEstimates& now = second->estimates;
  // Shows that the second run did write what it reached, so the equal figures below were kept and
  // not merely left by a run that wrote nothing.
  EXPECT_NE(now.calcTime60, was.calcTime60);
  EXPECT_EQ(now.calcTime330, was.calcTime330);
  EXPECT_EQ(now.instantMph330, was.instantMph330);
  EXPECT_EQ(now.calcTime660, was.calcTime660);
  EXPECT_EQ(now.instantMph660, was.instantMph660);
  EXPECT_EQ(now.calcTime1000, was.calcTime1000);
  EXPECT_EQ(now.instantMph1000, was.instantMph1000);
  EXPECT_EQ(now.calcTime1320, was.calcTime1320);
  EXPECT_EQ(now.instantMph1320, was.instantMph1320);
  EXPECT_EQ(now.trapMph660, 0.0f);
  EXPECT_EQ(now.trapMph1320, 0.0f);
}

TEST(SimulateRun, LetsTheBreakCheckEndTheRun) {
  struct Break {};
  int steps = 0;
  const auto breakAtStep5 = [&] {
    // The count is compared before it is raised, so the calls for steps 0 to 4 pass and the sixth,
    // at the start of step 5, throws.
    if (steps++ == 5) throw Break{};
  };
  const RunModel model = Fitted(3, {.time60 = 1.50f, .time1320 = 10.00f});
  auto run = std::make_unique<SimulatedRun>();
  RunEstimates estimates;
  EXPECT_THROW(SimulateRun(model, *run, estimates, breakAtStep5), Break);
  // make_unique zeroes the arrays, so a 0 here means step 5 had stored nothing when the check
  // threw, while step 4 was complete.
  EXPECT_EQ(run->stepTime[5], 0.0f);
  EXPECT_NE(run->stepTime[4], 0.0f);
}

}  // namespace
}  // namespace sprintova::engine
