#pragma once
// The marks at which a run is timed, listed once: the five distances of the
// strip, with the times a racer can enter for four of them and the trap at
// two, and the ten speeds timed from rest.

#include <cstdint>
#include <string_view>

#include "engine/run_records.hpp"

namespace sprintova::engine {

struct DistanceMark {
  std::int16_t feet;
  std::string_view name;         // "1/8 mile"
  std::string_view shortName;    // "1/8 mi", where a table is narrow
  float EnteredTimes::*entered;  // null where no time can be entered
  float RunEstimates::*time;
  float RunEstimates::*speed;
  float RunEstimates::*trap;  // null without a trap
};

inline constexpr DistanceMark kDistanceMarks[] = {
    {60, "60 ft", "60 ft", &EnteredTimes::time60, &RunEstimates::calcTime60,
     &RunEstimates::instantMph60, nullptr},
    {330, "330 ft", "330 ft", &EnteredTimes::time330, &RunEstimates::calcTime330,
     &RunEstimates::instantMph330, nullptr},
    {660, "1/8 mile", "1/8 mi", &EnteredTimes::time660, &RunEstimates::calcTime660,
     &RunEstimates::instantMph660, &RunEstimates::trapMph660},
    {1000, "1000 ft", "1000 ft", nullptr, &RunEstimates::calcTime1000,
     &RunEstimates::instantMph1000, nullptr},
    {1320, "1/4 mile", "1/4 mi", &EnteredTimes::time1320, &RunEstimates::calcTime1320,
     &RunEstimates::instantMph1320, &RunEstimates::trapMph1320},
};

// A trap speed is taken over the last 66 ft before its mark.
inline constexpr std::int16_t kTrapLength = 66;

// Speeds from 75 mph up are timed only while the run is still on the strip.
inline constexpr std::int16_t kQuarterMileFeet = 1320;

struct SpeedMark {
  std::int16_t mph;
  bool onStripOnly;
  float RunEstimates::*time;
};

inline constexpr SpeedMark kSpeedMarks[] = {
    {15, false, &RunEstimates::timeTo15},  {30, false, &RunEstimates::timeTo30},
    {45, false, &RunEstimates::timeTo45},  {60, false, &RunEstimates::timeTo60},
    {75, true, &RunEstimates::timeTo75},   {90, true, &RunEstimates::timeTo90},
    {100, true, &RunEstimates::timeTo100}, {110, true, &RunEstimates::timeTo110},
    {125, true, &RunEstimates::timeTo125}, {140, true, &RunEstimates::timeTo140},
};

// The speed at whose crossing the G is taken.
inline constexpr std::int16_t kGForceMph = 60;

}  // namespace sprintova::engine
