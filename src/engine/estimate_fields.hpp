#pragma once
// The figures of RunEstimates, listed once: their names, the short key by
// which data files name them, and which of them every calculation starts
// from at 0.

#include <bitset>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "engine/run_records.hpp"

namespace sprintova::engine {

struct EstimateField {
  std::string_view name;  // as the program names the field
  std::string_view key;   // as a data file names it: "60ft_mph", "0_60", "g60"
  float RunEstimates::*field;
  // The ten times from rest and the two trap speeds start every calculation
  // at 0; the figures at the distances and the G carry over from the last.
  bool resetEachCalculation;
};

inline constexpr EstimateField kEstimateFields[] = {
    {"calcTime60", "60ft", &RunEstimates::calcTime60, false},
    {"instantMph60", "60ft_mph", &RunEstimates::instantMph60, false},
    {"calcTime330", "330ft", &RunEstimates::calcTime330, false},
    {"instantMph330", "330ft_mph", &RunEstimates::instantMph330, false},
    {"calcTime660", "660ft", &RunEstimates::calcTime660, false},
    {"instantMph660", "660ft_mph", &RunEstimates::instantMph660, false},
    {"trapMph660", "660ft_trap", &RunEstimates::trapMph660, true},
    {"calcTime1000", "1000ft", &RunEstimates::calcTime1000, false},
    {"instantMph1000", "1000ft_mph", &RunEstimates::instantMph1000, false},
    {"calcTime1320", "1320ft", &RunEstimates::calcTime1320, false},
    {"instantMph1320", "1320ft_mph", &RunEstimates::instantMph1320, false},
    {"trapMph1320", "1320ft_trap", &RunEstimates::trapMph1320, true},
    {"timeTo15", "0_15", &RunEstimates::timeTo15, true},
    {"timeTo30", "0_30", &RunEstimates::timeTo30, true},
    {"timeTo45", "0_45", &RunEstimates::timeTo45, true},
    {"timeTo60", "0_60", &RunEstimates::timeTo60, true},
    {"timeTo75", "0_75", &RunEstimates::timeTo75, true},
    {"timeTo90", "0_90", &RunEstimates::timeTo90, true},
    {"timeTo100", "0_100", &RunEstimates::timeTo100, true},
    {"timeTo110", "0_110", &RunEstimates::timeTo110, true},
    {"timeTo125", "0_125", &RunEstimates::timeTo125, true},
    {"timeTo140", "0_140", &RunEstimates::timeTo140, true},
    {"gForceAt60", "g60", &RunEstimates::gForceAt60, false},
};
inline constexpr std::size_t kEstimateCount = std::size(kEstimateFields);

// The position of `field` in the list.
constexpr std::size_t EstimateIndex(float RunEstimates::*field) {
  for (std::size_t i = 0; i < kEstimateCount; ++i)
    if (kEstimateFields[i].field == field) return i;
  return kEstimateCount;
}

namespace detail {
constexpr bool EachFieldListedOnce() {
  for (std::size_t i = 0; i < kEstimateCount; ++i)
    if (EstimateIndex(kEstimateFields[i].field) != i) return false;
  return true;
}
}  // namespace detail

// The list holds every field of the record, each once.
static_assert(sizeof(RunEstimates) == kEstimateCount * sizeof(float));
static_assert(detail::EachFieldListedOnce());

// A set of figures, by their position in the list.
using EstimateSet = std::bitset<kEstimateCount>;

// Sets the figures that every calculation starts from to 0.
void ResetEstimates(RunEstimates& estimates);

}  // namespace sprintova::engine
