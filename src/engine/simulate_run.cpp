#include "engine/simulate_run.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/estimate_fields.hpp"
#include "engine/extended.hpp"
#include "engine/run_model.hpp"
#include "engine/strip_marks.hpp"

namespace sprintova::engine {
namespace {

constexpr Extended kFeetPerMile = 5280;
constexpr Extended kSecondsPerHour = 3600;
constexpr Extended kFeetPerSecondSquaredPerG = 32;

// A trap speed is the mean of the step speeds at the first steps past either
// end of the last 66 ft before the line. The first of the two waits in the
// trap's own field as speed + 1000, so it keeps only the precision a single
// has between 1000 and 2000.
constexpr Extended kPendingOffset = 1000;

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

// Each figure written is noted by its place in the list of figures.
void Write(RunEstimates& estimates, EstimateSet& written, float RunEstimates::*field, float value) {
  estimates.*field = value;
  written.set(EstimateIndex(field));
}

// The pending state is kept apart from the field: a very fast run can finish
// a trap at 1000 mph or more, which the field alone could not tell from a
// pending value.
using TrapStates = std::array<TrapState, kTrapCount>;

void TakeTraps(float distance, float speed, RunEstimates& estimates, TrapStates& states) {
  for (std::size_t w = 0; w < kTrapCount; ++w) {
    const TrapWindow& window = kTrapWindows[w];
    float& field = estimates.*window.field;
    if (states[w] == TrapState::NotReached && Ext(distance) > window.lowerFeet) {
      field = Store(Ext(speed) + kPendingOffset);
      states[w] = TrapState::Pending;
    }
    // A pending value of exactly 1000 (a run already past the lower end at
    // rest) never completes.
    if (states[w] == TrapState::Pending && Ext(distance) > window.upperFeet &&
        Ext(field) > kPendingOffset) {
      field = Store(((Ext(field) - kPendingOffset) + Ext(speed)) / 2);
      states[w] = TrapState::Done;
    }
  }
}

}  // namespace

EstimateSet SimulateRun(const RunModel& model, SimulatedRun& run, RunEstimates& estimates,
                        BreakCheck breakCheck) {
  EstimateSet written;
  auto& t = run.stepTime;
  auto& d = run.stepDistance;
  auto& v = run.stepSpeed;
  auto& a = run.stepAccel;
  TrapStates trapStates;
  trapStates.fill(TrapState::NotReached);

  for (int i = 0; i <= kLastStep; ++i) {
    breakCheck();
    t[i] = Store(Extended(i) / 10);
    d[i] = Store(ModelDistance(model, t[i]));
    if (i > 0) {
      const int j = i - 1;
      // The step's duration comes from the two stored times, so it is
      // rarely exactly 0.1 s.
      v[i] = Store((Ext(d[i]) - Ext(d[j])) / (Ext(t[i]) - Ext(t[j])));
      v[i] = Store(Ext(v[i]) * kSecondsPerHour / kFeetPerMile);
      a[i] = Store(Ext(v[i]) - Ext(v[j]));
      a[i] = Store(Ext(a[i]) * kFeetPerMile / kSecondsPerHour);
      a[i] = Store(Ext(a[i]) / (Ext(t[i]) - Ext(t[j])));

      for (const DistanceMark& mark : kDistanceMarks) {
        if (Ext(d[j]) < mark.feet && mark.feet <= Ext(d[i])) {
          const float crossFraction =
              Store((mark.feet - Ext(d[j])) / (Ext(d[i]) - Ext(d[j])));
          Write(estimates, written, mark.speed,
                Store((Ext(v[i]) - Ext(v[j])) * Ext(crossFraction) + Ext(v[j])));
          Write(estimates, written, mark.time,
                Store((Ext(t[i]) - Ext(t[j])) * Ext(crossFraction) + Ext(t[j])));
        }
      }

      for (const SpeedMark& mark : kSpeedMarks) {
        if (Ext(v[j]) < mark.mph && mark.mph < Ext(v[i]) &&
            (!mark.onStripOnly || Ext(d[i]) <= kQuarterMileFeet)) {
          const float crossFraction =
              Store((mark.mph - Ext(v[j])) / (Ext(v[i]) - Ext(v[j])));
          Write(estimates, written, mark.time,
                Store((Ext(t[i]) - Ext(t[j])) * Ext(crossFraction) + Ext(t[j])));
          if (mark.mph == kGForceMph) {
            // Written with the absolute change: where the acceleration rises
            // over the step this lies below a[j] rather than interpolating.
            Write(estimates, written, &RunEstimates::gForceAt60,
                  Store((Ext(a[j]) - fabsl(Ext(a[i]) - Ext(a[j])) * Ext(crossFraction)) /
                        kFeetPerSecondSquaredPerG));
          }
        }
      }
    }
    TakeTraps(d[i], v[i], estimates, trapStates);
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
