#pragma once
// The records the engine shares with the dialogue and the report. Each has
// one writer: EnteredTimes the time entry, RunModel the fit (its two
// constants at start-up), RunEstimates and SimulatedRun the simulation (and
// the reset at every menu entry).

#include <array>
#include <cstdint>

namespace sprintova::engine {

// Elapsed times in seconds from the start to each timing point. A cycle
// writes only the two of its choice; the others keep earlier values.
struct EnteredTimes {
  float time60 = 0, time330 = 0, time660 = 0, time1320 = 0;
};

// The ramp constants, fixed for the whole run of the program.
inline constexpr float kRampExponent = 1.0f;
inline constexpr float kRampOffset = 1.5f;

// Distance covered as a function of elapsed time:
//   (1 - 1 / (t^rampExponent + rampOffset)) * scale * t^exponent.
// The fit rewrites exponent, scale and bestError.
struct RunModel {
  float rampExponent = kRampExponent, rampOffset = kRampOffset;
  float exponent = 0, scale = 0, bestError = 0;
};

// Every figure the results screen prints. Times in seconds, speeds in mph,
// gForceAt60 in G. A figure whose mark a run does not reach keeps its value.
// estimate_fields.hpp lists them, with their names.
struct RunEstimates {
  float calcTime60 = 0, instantMph60 = 0;
  float calcTime330 = 0, instantMph330 = 0;
  float calcTime660 = 0, instantMph660 = 0, trapMph660 = 0;
  float calcTime1000 = 0, instantMph1000 = 0;
  float calcTime1320 = 0, instantMph1320 = 0, trapMph1320 = 0;
  float timeTo15 = 0, timeTo30 = 0, timeTo45 = 0, timeTo60 = 0, timeTo75 = 0;
  float timeTo90 = 0, timeTo100 = 0, timeTo110 = 0, timeTo125 = 0, timeTo140 = 0;
  float gForceAt60 = 0;
};

inline constexpr int kLastStep = 2000;

// The run stepped through time every 0.1 s from 0 to 200 s. Entry 0 of
// stepSpeed and stepAccel is never written: the run starts from rest.
struct SimulatedRun {
  std::array<float, kLastStep + 1> stepTime{}, stepDistance{}, stepSpeed{}, stepAccel{};
};

}  // namespace sprintova::engine
