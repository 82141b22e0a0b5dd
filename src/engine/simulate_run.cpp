#include "engine/simulate_run.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/estimate_fields.hpp"
#include "engine/extended.hpp"
#include "engine/power.hpp"
#include "engine/run_stages.hpp"
#include "engine/strip_marks.hpp"

namespace sprintova::engine {
namespace {

// A trap speed is the mean of the step speeds at the first steps past either
// end of the last 66 ft before the line; the first of the two waits in the
// trap's own field (PendingTrap).
enum class TrapState { NotReached, Pending, Done };

struct TrapWindow {
  std::int16_t lowerFeet, upperFeet;
  float RunEstimates::*field;
};

// The windows of the marks that have a trap, the farthest first: the 1/4
// mile window is taken first at every step.
constexpr std::size_t kTrapCount = [] {
  std::size_t count = 0;
  for (const DistanceMark& mark : kDistanceMarks) count += mark.trap != nullptr;
  return count;
}();
constexpr std::array<TrapWindow, kTrapCount> kTrapWindows = [] {
  std::array<TrapWindow, kTrapCount> windows{};
  std::size_t w = 0;
  for (auto mark = std::rbegin(kDistanceMarks); mark != std::rend(kDistanceMarks); ++mark)
    if (mark->trap != nullptr)
      windows[w++] = {static_cast<std::int16_t>(mark->feet - kTrapLength), mark->feet, mark->trap};
  return windows;
}();
static_assert(kTrapWindows[0].lowerFeet == 1254 && kTrapWindows[1].upperFeet == 660);

// Both lists of marks ascend, so the marks that a step has not yet passed
// at its start are the list's tail: a step finds them from the top down,
// and once the run is past the last mark each step costs one comparison.
constexpr bool DistancesAscend() {
  for (std::size_t m = 1; m < std::size(kDistanceMarks); ++m)
    if (!(kDistanceMarks[m - 1].feet < kDistanceMarks[m].feet)) return false;
  return true;
}
constexpr bool SpeedsAscend() {
  for (std::size_t m = 1; m < std::size(kSpeedMarks); ++m)
    if (!(kSpeedMarks[m - 1].mph < kSpeedMarks[m].mph)) return false;
  return true;
}
static_assert(DistancesAscend() && SpeedsAscend());

// The first of the marks above `before`; the list's end when none is.
template <class Mark, std::size_t N>
std::size_t FirstMarkAbove(const Mark (&marks)[N], std::int16_t Mark::*level, float before) {
  std::size_t first = N;
  while (first > 0 && Ext(before) < marks[first - 1].*level) --first;
  return first;
}

// Each figure written is noted by its place in the list of figures.
void Write(RunEstimates& estimates, EstimateSet& written, float RunEstimates::*field, float value) {
  estimates.*field = value;
  written.set(EstimateIndex(field));
}

// The pending state is kept apart from the field: a very fast run can finish
// a trap at 1000 mph or more, which the field alone could not tell from a
// pending value.
using TrapStates = std::array<TrapState, kTrapCount>;

// Whether a trap is still to be done after this step.
bool TakeTraps(float distance, float speed, RunEstimates& estimates, TrapStates& states) {
  bool open = false;
  for (std::size_t w = 0; w < kTrapCount; ++w) {
    if (states[w] == TrapState::Done) continue;
    const TrapWindow& window = kTrapWindows[w];
    float& field = estimates.*window.field;
    if (states[w] == TrapState::NotReached && Ext(distance) > window.lowerFeet) {
      field = PendingTrap(speed);
      states[w] = TrapState::Pending;
    }
    // A pending value of exactly 1000 (a run already past the lower end at
    // rest) never completes.
    if (states[w] == TrapState::Pending && Ext(distance) > window.upperFeet &&
        Ext(field) > kPendingOffset) {
      field = TrapMean(field, speed);
      states[w] = TrapState::Done;
    }
    open = open || states[w] != TrapState::Done;
  }
  return open;
}

// Every step's duration, from the stored times of its two ends, as a
// divisor: every run takes the same steps and divides by each duration
// twice, so the reciprocals are worked out once a process.
using StepDurations = std::array<ExtendedDivisor, kLastStep + 1>;

const StepDurations& StepDurationsOfProcess() {
  static const StepDurations durations = [] {
    StepDurations table{};
    for (std::size_t i = 1; i < table.size(); ++i)
      table[i] = DivisorOf(Ext(StepBase(i).base) - Ext(StepBase(i - 1).base));
    return table;
  }();
  return durations;
}

// The speed and acceleration at step i > 0 and the figures at the marks
// that the step crosses, from the times and distances stored up to it.
void TakeStep(std::size_t i, const ExtendedDivisor& duration, SimulatedRun& run,
              RunEstimates& estimates, EstimateSet& written) {
  const auto& t = run.stepTime;
  const auto& d = run.stepDistance;
  auto& v = run.stepSpeed;
  auto& a = run.stepAccel;
  const std::size_t j = i - 1;
  v[i] = FeetPerSecondOverStep(d[j], d[i], duration);
  v[i] = MphOfFeetPerSecond(v[i]);
  a[i] = MphGained(v[j], v[i]);
  a[i] = FeetPerSecondOfMph(a[i]);
  a[i] = PerSecondOverStep(a[i], duration);

  // A distance mark M is crossed when d[j] < M <= d[i].
  for (std::size_t m = FirstMarkAbove(kDistanceMarks, &DistanceMark::feet, d[j]);
       m < std::size(kDistanceMarks) && kDistanceMarks[m].feet <= Ext(d[i]); ++m) {
    const DistanceMark& mark = kDistanceMarks[m];
    const float crossFraction = CrossFraction(mark.feet, d[j], d[i]);
    Write(estimates, written, mark.speed, AtCrossing(v[j], v[i], crossFraction));
    Write(estimates, written, mark.time, AtCrossing(t[j], t[i], crossFraction));
  }

  // A speed mark V is crossed when v[j] < V < v[i], the marks from
  // 75 mph up only on the strip.
  for (std::size_t m = FirstMarkAbove(kSpeedMarks, &SpeedMark::mph, v[j]);
       m < std::size(kSpeedMarks) && kSpeedMarks[m].mph < Ext(v[i]); ++m) {
    const SpeedMark& mark = kSpeedMarks[m];
    if (mark.onStripOnly && !(Ext(d[i]) <= kQuarterMileFeet)) continue;
    const float crossFraction = CrossFraction(mark.mph, v[j], v[i]);
    Write(estimates, written, mark.time, AtCrossing(t[j], t[i], crossFraction));
    if (mark.mph == kGForceMph) {
      Write(estimates, written, &RunEstimates::gForceAt60,
            GForceAtCrossing(a[j], a[i], crossFraction));
    }
  }
}

// The steps' times and distances are worked out a block ahead of the rest.
// A distance needs a power and nothing from the step before, so a block's
// powers overlap in the processor, and so do the divisions of its speeds and
// accelerations, which no longer wait behind a power each. The break check
// and every value stored stay in step order.
constexpr std::size_t kBlock = 64;

}  // namespace

EstimateSet SimulateRun(const RunModel& model, SimulatedRun& run, RunEstimates& estimates,
                        BreakCheck breakCheck) {
  EstimateSet written;
  auto& t = run.stepTime;
  auto& d = run.stepDistance;
  const StepDurations& durations = StepDurationsOfProcess();
  TrapStates trapStates;
  trapStates.fill(TrapState::NotReached);
  bool trapsOpen = true;

  for (std::size_t first = 0; first < t.size(); first += kBlock) {
    const std::size_t end = std::min(first + kBlock, t.size());
    std::array<float, kBlock> blockTime, blockDistance;
    for (std::size_t i = first; i < end; ++i) {
      blockTime[i - first] = StepBase(i).base;
      blockDistance[i - first] = StepDistanceAt(model, i);
    }
    for (std::size_t i = first; i < end; ++i) {
      breakCheck();
      t[i] = blockTime[i - first];
      d[i] = blockDistance[i - first];
      if (i > 0) TakeStep(i, durations[i], run, estimates, written);
      // Once both traps are done no rule of theirs can fire again.
      if (trapsOpen) trapsOpen = TakeTraps(d[i], run.stepSpeed[i], estimates, trapStates);
    }
  }

  // A trap the run entered but never left would otherwise show a speed near
  // 1000 mph; like any figure the run did not reach, it shows 0.
  for (std::size_t w = 0; w < kTrapCount; ++w) {
    const TrapWindow& window = kTrapWindows[w];
    if (trapStates[w] == TrapState::Pending) estimates.*window.field = 0;
    if (trapStates[w] == TrapState::Done) written.set(EstimateIndex(window.field));
  }
  return written;
}

bool RunIsFinite(const SimulatedRun& run, const RunEstimates& estimates) {
  const auto finite = [](float x) { return std::isfinite(x); };
  return std::all_of(std::begin(kEstimateFields), std::end(kEstimateFields),
                     [&](const EstimateField& f) { return finite(estimates.*f.field); }) &&
         std::all_of(run.stepTime.begin(), run.stepTime.end(), finite) &&
         std::all_of(run.stepDistance.begin(), run.stepDistance.end(), finite) &&
         std::all_of(run.stepSpeed.begin(), run.stepSpeed.end(), finite) &&
         std::all_of(run.stepAccel.begin(), run.stepAccel.end(), finite);
}

}  // namespace sprintova::engine
