/*
 * Builds the table of pairs once and derives from it the names, the lookups and the automatic
 * order. The order holds pointers into that table, so a pair is the same object wherever it is
 * met.
 */
#include "slips/rows/pair_choice.hpp"

#include <algorithm>
#include <tuple>

namespace sprintova::slips {

namespace {

const engine::DistanceMark& MarkAt(std::int16_t feet) {
  // The feet must be those of a mark in the table, since the search result is dereferenced without
  // a test.
  return *std::find_if(std::begin(engine::kDistanceMarks), std::end(engine::kDistanceMarks),
                       [&](const engine::DistanceMark& mark) { return mark.feet == feet; });
}

}  // namespace

const std::array<LogPair, std::size(engine::kTimingPairs) + 2>& LogPairs() {
  static const std::array<LogPair, std::size(engine::kTimingPairs) + 2> pairs = [] {
    std::array<LogPair, std::size(engine::kTimingPairs) + 2> all;
    std::size_t i = 0;
    // The timing pairs come first and in their own order; LogPairOf relies on the equal indices.
    for (const engine::TimingPair& pair : engine::kTimingPairs) all[i++] = {&pair, nullptr};
    all[i++] = {nullptr, &MarkAt(1320)};
    all[i++] = {nullptr, &MarkAt(660)};
    return all;
  }();
  return pairs;
}

const LogPair& LogPairOf(const engine::TimingPair& times) {
  // The index comes from the address, so `times` must be an element of kTimingPairs, not a copy.
  return LogPairs()[static_cast<std::size_t>(&times - std::begin(engine::kTimingPairs))];
}

std::string PairName(const LogPair& pair) {
  if (pair.times == nullptr)
    return std::to_string(pair.trapMark->feet) + "-" + std::to_string(pair.trapMark->feet) + "mph";
  return std::to_string(pair.times->nearMark->feet) + "-" +
         std::to_string(pair.times->farMark->feet);
}

const LogPair* PairNamed(std::string_view name) {
  for (const LogPair& pair : LogPairs())
    if (PairName(pair) == name) return &pair;
  return nullptr;
}

const PairOrder& AutoPairOrder() {
  static const PairOrder order = [] {
    PairOrder pairs;
    std::size_t i = 0;
    for (const LogPair& pair : LogPairs()) pairs[i++] = &pair;
    // Ascending keys: two times before a time and trap, then the farther
    // end, then the farther start.
    const auto key = [](const LogPair* pair) {
      // Negated feet sort the farther first: 660-1320 has (0, -1320, -660), ahead of 60-1320 with
      // (0, -1320, -60).
      if (pair->times == nullptr) return std::tuple(1, -pair->trapMark->feet, 0);
      return std::tuple(0, -pair->times->farMark->feet, -pair->times->nearMark->feet);
    };
    std::sort(pairs.begin(), pairs.end(),
              [&](const LogPair* a, const LogPair* b) { return key(a) < key(b); });
    return pairs;
  }();
  return order;
}

}  // namespace sprintova::slips
