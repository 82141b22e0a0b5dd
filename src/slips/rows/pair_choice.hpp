#pragma once
// The pairs of timing points a log row can be estimated from, by the names
// the command line and the output give them ("60-1320"), and the order in
// which --pair auto tries them.

#include <array>
#include <string>
#include <string_view>

#include "engine/timing_pairs.hpp"

namespace sprintova::slips {

// The feet of the pair's two marks: "660-1320".
std::string PairName(const engine::TimingPair& pair);

// The pair of that name; null for any other text.
const engine::TimingPair* PairNamed(std::string_view name);

// Every pair, the one ending farthest down the strip first and, of two that
// end at the same mark, the one starting farther: a time taken far from the
// line depends less on the launch, which the run model follows least well.
using PairOrder = std::array<const engine::TimingPair*, std::size(engine::kTimingPairs)>;
const PairOrder& AutoPairOrder();

}  // namespace sprintova::slips
