#include "engine/simulate_run.hpp"

#include <algorithm>
#include <array>
#include <bit>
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

// A mark, a whole number of feet or mph, is a single exactly, and a single
// compares with it as its extended value does.
constexpr float Level(std::int16_t mark) { return mark; }

// The first of the marks above `before`; the list's end when none is.
template <class Mark, std::size_t N>
std::size_t FirstMarkAbove(const Mark (&marks)[N], std::int16_t Mark::*level, float before) {
  std::size_t first = N;
  while (first > 0 && before < Level(marks[first - 1].*level)) --first;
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
    if (states[w] == TrapState::NotReached && distance > Level(window.lowerFeet)) {
      field = PendingTrap(speed);
      states[w] = TrapState::Pending;
    }
    // A pending value of exactly 1000 (a run already past the lower end at
    // rest) never completes.
    if (states[w] == TrapState::Pending && distance > Level(window.upperFeet) &&
        Ext(field) > kPendingOffset) {
      field = TrapMean(field, speed);
      states[w] = TrapState::Done;
    }
    open = open || states[w] != TrapState::Done;
  }
  return open;
}

// Every step's duration, from the stored times of its two ends: every run
// takes the same steps and divides by each duration twice, so the
// reciprocals and whole parts are worked out once a process.
using StepDurations = std::array<StepDuration, kLastStep + 1>;

const StepDurations& StepDurationsOfProcess() {
  static const StepDurations durations = [] {
    StepDurations table{};
    for (std::size_t i = 1; i < table.size(); ++i)
      table[i] = DurationOf(StepBase(i - 1).base, StepBase(i).base);
    return table;
  }();
  return durations;
}

// The figures at the marks that step i > 0 crosses, from the times,
// distances, speeds and accelerations stored up to it.
void TakeMarks(std::size_t i, const SimulatedRun& run, RunEstimates& estimates,
               EstimateSet& written) {
  const auto& t = run.stepTime;
  const auto& d = run.stepDistance;
  const auto& v = run.stepSpeed;
  const auto& a = run.stepAccel;
  const std::size_t j = i - 1;

  // A distance mark M is crossed when d[j] < M <= d[i].
  for (std::size_t m = FirstMarkAbove(kDistanceMarks, &DistanceMark::feet, d[j]);
       m < std::size(kDistanceMarks) && Level(kDistanceMarks[m].feet) <= d[i]; ++m) {
    const DistanceMark& mark = kDistanceMarks[m];
    const float crossFraction = CrossFraction(mark.feet, d[j], d[i]);
    Write(estimates, written, mark.speed, AtCrossing(v[j], v[i], crossFraction));
    Write(estimates, written, mark.time, AtCrossing(t[j], t[i], crossFraction));
  }

  // A speed mark V is crossed when v[j] < V < v[i], the marks from
  // 75 mph up only on the strip.
  for (std::size_t m = FirstMarkAbove(kSpeedMarks, &SpeedMark::mph, v[j]);
       m < std::size(kSpeedMarks) && Level(kSpeedMarks[m].mph) < v[i]; ++m) {
    const SpeedMark& mark = kSpeedMarks[m];
    if (mark.onStripOnly && !(d[i] <= Level(kQuarterMileFeet))) continue;
    const float crossFraction = CrossFraction(mark.mph, v[j], v[i]);
    Write(estimates, written, mark.time, AtCrossing(t[j], t[i], crossFraction));
    if (mark.mph == kGForceMph) {
      Write(estimates, written, &RunEstimates::gForceAt60,
            GForceAtCrossing(a[j], a[i], crossFraction));
    }
  }
}

// The steps' times, distances, speeds and accelerations are worked out a
// block ahead of the marks, each kind for the whole block in turn. A
// distance needs a power and nothing from the step before, and a speed or an
// acceleration only the stored values of its own step and the one before:
// worked out a kind at a time, a block's steps overlap in the processor,
// where one step's five stages, each waiting on the last, would not. The
// break check and every value stored stay in step order.
constexpr std::size_t kBlock = 64;

}  // namespace

EstimateSet SimulateRun(const RunModel& model, SimulatedRun& run, RunEstimates& estimates,
                        BreakCheck breakCheck) {
  EstimateSet written;
  auto& t = run.stepTime;
  auto& d = run.stepDistance;
  const StepDurations& durations = StepDurationsOfProcess();
  const DistancePlan plan = PlanOfDistances(model);
  TrapStates trapStates;
  trapStates.fill(TrapState::NotReached);
  bool trapsOpen = true;

  auto& v = run.stepSpeed;
  auto& a = run.stepAccel;
  for (std::size_t first = 0; first < t.size(); first += kBlock) {
    const std::size_t end = std::min(first + kBlock, t.size());
    // [k] is step first + k; [0] of speed and acceleration stays unused at
    // step 0, which starts from rest.
    std::array<float, kBlock> blockTime, blockDistance, blockSpeed{}, blockAccel{};
    for (std::size_t i = first; i < end; ++i) {
      blockTime[i - first] = plan.steps[i].base;
      blockDistance[i - first] = StepDistanceAt(model, plan, i);
    }
    const std::size_t from = first == 0 ? 1 : first;
    if constexpr (kStagesInWholeNumbers) {
      // The same in whole numbers, with each single's parts taken once;
      // [k + 1] is step first + k, [0] the step before the block.
      std::array<WholeParts, kBlock + 1> distances, speeds;
      std::array<bool, kBlock + 1> distanceKnown{}, speedKnown{};
      distanceKnown[0] = first > 0 && PartsOf(d[first - 1], distances[0]);
      for (std::size_t k = 0; k < end - first; ++k)
        distanceKnown[k + 1] = PartsOf(blockDistance[k], distances[k + 1]);
      speedKnown[0] = first > 0 && PartsOf(v[first - 1], speeds[0]);
      for (std::size_t i = from; i < end; ++i) {
        const std::size_t k = i - first + 1;
        if (distanceKnown[k - 1] && distanceKnown[k] &&
            whole::StepSpeed(distances[k - 1], distances[k], durations[i], speeds[k])) {
          blockSpeed[k - 1] = SingleOf(speeds[k]);
          speedKnown[k] = true;
        } else {
          const float before = i == first ? d[i - 1] : blockDistance[k - 2];
          blockSpeed[k - 1] = StepSpeed(before, blockDistance[k - 1], durations[i]);
          speedKnown[k] = PartsOf(blockSpeed[k - 1], speeds[k]);
        }
      }
      for (std::size_t i = from; i < end; ++i) {
        const std::size_t k = i - first + 1;
        WholeParts accel;
        if (speedKnown[k - 1] && speedKnown[k] &&
            whole::StepAccel(speeds[k - 1], speeds[k], durations[i], accel)) {
          blockAccel[k - 1] = SingleOf(accel);
        } else {
          const float before = i == first ? v[i - 1] : blockSpeed[k - 2];
          blockAccel[k - 1] = StepAccel(before, blockSpeed[k - 1], durations[i]);
        }
      }
    } else {
      for (std::size_t i = from; i < end; ++i) {
        const float before = i == first ? d[i - 1] : blockDistance[i - first - 1];
        blockSpeed[i - first] = StepSpeed(before, blockDistance[i - first], durations[i]);
      }
      for (std::size_t i = from; i < end; ++i) {
        const float before = i == first ? v[i - 1] : blockSpeed[i - first - 1];
        blockAccel[i - first] = StepAccel(before, blockSpeed[i - first], durations[i]);
      }
    }
    for (std::size_t i = first; i < end; ++i) {
      breakCheck();
      t[i] = blockTime[i - first];
      d[i] = blockDistance[i - first];
      if (i > 0) {
        v[i] = blockSpeed[i - first];
        a[i] = blockAccel[i - first];
        TakeMarks(i, run, estimates, written);
      }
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

namespace {

// Whether every single of a step array is finite: an infinity or a NaN has
// every bit of its exponent set, so the largest magnitude's bits tell, in
// one pass with no branch.
bool AllFinite(const std::array<float, kLastStep + 1>& values) {
  std::uint32_t most = 0;
  for (const float value : values)
    most = std::max(most, std::bit_cast<std::uint32_t>(value) & 0x7FFFFFFFu);
  return most < 0x7F800000u;
}

}  // namespace

bool RunIsFinite(const SimulatedRun& run, const RunEstimates& estimates) {
  const auto finite = [](float x) { return std::isfinite(x); };
  return std::all_of(std::begin(kEstimateFields), std::end(kEstimateFields),
                     [&](const EstimateField& f) { return finite(estimates.*f.field); }) &&
         AllFinite(run.stepTime) && AllFinite(run.stepDistance) && AllFinite(run.stepSpeed) &&
         AllFinite(run.stepAccel);
}

}  // namespace sprintova::engine
