#include "slips/rows/pair_choice.hpp"

#include <algorithm>

namespace sprintova::slips {

std::string PairName(const engine::TimingPair& pair) {
  return std::to_string(pair.nearMark->feet) + "-" + std::to_string(pair.farMark->feet);
}

const engine::TimingPair* PairNamed(std::string_view name) {
  for (const engine::TimingPair& pair : engine::kTimingPairs)
    if (PairName(pair) == name) return &pair;
  return nullptr;
}

const PairOrder& AutoPairOrder() {
  static const PairOrder order = [] {
    PairOrder pairs;
    std::size_t i = 0;
    for (const engine::TimingPair& pair : engine::kTimingPairs) pairs[i++] = &pair;
    std::sort(pairs.begin(), pairs.end(), [](const auto* a, const auto* b) {
      if (a->farMark->feet != b->farMark->feet) return a->farMark->feet > b->farMark->feet;
      return a->nearMark->feet > b->nearMark->feet;
    });
    return pairs;
  }();
  return order;
}

}  // namespace sprintova::slips
