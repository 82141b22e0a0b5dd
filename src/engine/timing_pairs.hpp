#pragma once
// The four pairs of timing points a racer can give, listed once: which two
// marks, and so which two entered times, and the menu's words for the pair.
// Prompts and echo labels are made from the marks' names.

#include <cstdint>
#include <iterator>
#include <string_view>

#include "engine/run_records.hpp"
#include "engine/strip_marks.hpp"

namespace sprintova::engine {

struct TimingPair {
  std::int16_t choice;  // the menu's number for the pair
  const DistanceMark* nearMark;
  const DistanceMark* farMark;
  std::string_view menuText;
};

inline constexpr TimingPair kTimingPairs[] = {
    {1, &kDistanceMarks[0], &kDistanceMarks[1], "60 ft & 330 ft"},
    {2, &kDistanceMarks[0], &kDistanceMarks[2], "60 ft & 1/8 mile"},
    {3, &kDistanceMarks[0], &kDistanceMarks[4], "60 ft & 1/4 mile"},
    {4, &kDistanceMarks[2], &kDistanceMarks[4], "1/8 & 1/4 mile"},
};

// The pair of a menu choice; null for a choice outside 1..4. The one place
// where a choice is checked.
constexpr const TimingPair* PairOfChoice(std::int16_t choice) {
  for (const TimingPair& pair : kTimingPairs)
    if (pair.choice == choice) return &pair;
  return nullptr;
}

constexpr float& NearTime(const TimingPair& pair, EnteredTimes& times) {
  return times.*pair.nearMark->entered;
}
constexpr float& FarTime(const TimingPair& pair, EnteredTimes& times) {
  return times.*pair.farMark->entered;
}
constexpr float NearTime(const TimingPair& pair, const EnteredTimes& times) {
  return times.*pair.nearMark->entered;
}
constexpr float FarTime(const TimingPair& pair, const EnteredTimes& times) {
  return times.*pair.farMark->entered;
}

}  // namespace sprintova::engine
