#include "engine/simulate_run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/extended.hpp"
#include "engine/run_model.hpp"

namespace sprintova::engine {
namespace {

constexpr Extended kFeetPerMile = 5280;
constexpr Extended kSecondsPerHour = 3600;
constexpr Extended kFeetPerSecondSquaredPerG = 32;

struct DistanceMark {
  std::int16_t feet;
  float RunEstimates::* time;
  float RunEstimates::* speed;
};

constexpr DistanceMark kDistanceMarks[] = {
    {60, &RunEstimates::calcTime60, &RunEstimates::instantMph60},
    {330, &RunEstimates::calcTime330, &RunEstimates::instantMph330},
    {660, &RunEstimates::calcTime660, &RunEstimates::instantMph660},
    {1000, &RunEstimates::calcTime1000, &RunEstimates::instantMph1000},
    {1320, &RunEstimates::calcTime1320, &RunEstimates::instantMph1320},
};

struct SpeedMark {
  std::int16_t mph;
  bool withinQuarterMile;  // only counted while the run is still on the strip
  float RunEstimates::* time;
};

constexpr SpeedMark kSpeedMarks[] = {
    {15, false, &RunEstimates::timeTo15},   {30, false, &RunEstimates::timeTo30},
    {45, false, &RunEstimates::timeTo45},   {60, false, &RunEstimates::timeTo60},
    {75, true, &RunEstimates::timeTo75},    {90, true, &RunEstimates::timeTo90},
    {100, true, &RunEstimates::timeTo100},  {110, true, &RunEstimates::timeTo110},
    {125, true, &RunEstimates::timeTo125},  {140, true, &RunEstimates::timeTo140},
};
constexpr std::int16_t kGForceMark = 60;
constexpr std::int16_t kQuarterMile = 1320;

// A trap speed is the mean of the step speeds at the first steps past either
// end of the last 66 ft before the line. The first of the two waits in the
// trap's own field as speed + 1000, so it keeps only the precision a single
// has between 1000 and 2000.
constexpr Extended kPendingOffset = 1000;

enum class TrapState { NotReached, Pending, Done };

struct TrapWindow {
  std::int16_t lowerFeet, upperFeet;
  float RunEstimates::* field;
};

// The 1/4 mile window is taken first at every step.
constexpr TrapWindow kTrapWindows[] = {
    {1254, 1320, &RunEstimates::trapMph1320},
    {594, 660, &RunEstimates::trapMph660},
};
constexpr int kTrapCount = static_cast<int>(std::size(kTrapWindows));

// The pending state is kept apart from the field: a very fast run can finish
// a trap at 1000 mph or more, which the field alone could not tell from a
// pending value.
void TakeTraps(float distance, float speed, RunEstimates& estimates,
               TrapState (&states)[kTrapCount]) {
  for (int w = 0; w < kTrapCount; ++w) {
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

void SimulateRun(const RunModel& model, SimulatedRun& run, RunEstimates& estimates,
                 BreakCheck breakCheck) {
  auto& t = run.stepTime;
  auto& d = run.stepDistance;
  auto& v = run.stepSpeed;
  auto& a = run.stepAccel;
  TrapState trapStates[kTrapCount] = {TrapState::NotReached, TrapState::NotReached};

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
          estimates.*mark.speed =
              Store((Ext(v[i]) - Ext(v[j])) * Ext(crossFraction) + Ext(v[j]));
          estimates.*mark.time =
              Store((Ext(t[i]) - Ext(t[j])) * Ext(crossFraction) + Ext(t[j]));
        }
      }

      for (const SpeedMark& mark : kSpeedMarks) {
        if (Ext(v[j]) < mark.mph && mark.mph < Ext(v[i]) &&
            (!mark.withinQuarterMile || Ext(d[i]) <= kQuarterMile)) {
          const float crossFraction =
              Store((mark.mph - Ext(v[j])) / (Ext(v[i]) - Ext(v[j])));
          estimates.*mark.time =
              Store((Ext(t[i]) - Ext(t[j])) * Ext(crossFraction) + Ext(t[j]));
          if (mark.mph == kGForceMark) {
            // Written with the absolute change: where the acceleration rises
            // over the step this lies below a[j] rather than interpolating.
            estimates.gForceAt60 =
                Store((Ext(a[j]) - fabsl(Ext(a[i]) - Ext(a[j])) * Ext(crossFraction)) /
                      kFeetPerSecondSquaredPerG);
          }
        }
      }
    }
    TakeTraps(d[i], v[i], estimates, trapStates);
  }

  // A trap the run entered but never left would otherwise show a speed near
  // 1000 mph; like any figure the run did not reach, it shows 0.
  for (int w = 0; w < kTrapCount; ++w) {
    if (trapStates[w] == TrapState::Pending) estimates.*kTrapWindows[w].field = 0;
  }
}

bool RunIsFinite(const SimulatedRun& run, const RunEstimates& estimates) {
  const auto finite = [](float x) { return std::isfinite(x); };
  const float figures[] = {
      estimates.calcTime60,   estimates.instantMph60,   estimates.calcTime330,
      estimates.instantMph330, estimates.calcTime660,   estimates.instantMph660,
      estimates.trapMph660,   estimates.calcTime1000,   estimates.instantMph1000,
      estimates.calcTime1320, estimates.instantMph1320, estimates.trapMph1320,
      estimates.timeTo15,     estimates.timeTo30,       estimates.timeTo45,
      estimates.timeTo60,     estimates.timeTo75,       estimates.timeTo90,
      estimates.timeTo100,    estimates.timeTo110,      estimates.timeTo125,
      estimates.timeTo140,    estimates.gForceAt60,
  };
  return std::all_of(std::begin(figures), std::end(figures), finite) &&
         std::all_of(run.stepTime.begin(), run.stepTime.end(), finite) &&
         std::all_of(run.stepDistance.begin(), run.stepDistance.end(), finite) &&
         std::all_of(run.stepSpeed.begin(), run.stepSpeed.end(), finite) &&
         std::all_of(run.stepAccel.begin(), run.stepAccel.end(), finite);
}

}  // namespace sprintova::engine
