#pragma once
// The pairs of figures a log row can be estimated from, listed once: the
// dialogue's four pairs of elapsed times, and the elapsed time with the
// trap speed at the 1/4 and at the 1/8 mile, the two figures of every slip
// and scoreboard; by the names the command line and the output give them
// ("60-1320", "1320-1320mph"), and the order in which --pair auto tries them.

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/strip_marks.hpp"
#include "engine/timing_pairs.hpp"

namespace sprintova::slips {

struct LogPair {
  // Two elapsed times; null for a time and its trap speed.
  const engine::TimingPair* times = nullptr;
  // The mark whose elapsed time and trap speed the pair is; null for two times.
  const engine::DistanceMark* trapMark = nullptr;
};

// Every pair: the dialogue's, in its menu's order, then 1320-1320mph and
// 660-660mph.
const std::array<LogPair, std::size(engine::kTimingPairs) + 2>& LogPairs();

// The pair of the dialogue's two times.
const LogPair& LogPairOf(const engine::TimingPair& times);

// "660-1320" for two times, the feet of their marks; "1320-1320mph" for a
// time and its trap speed.
std::string PairName(const LogPair& pair);

// The pair of that name; null for any other text.
const LogPair* PairNamed(std::string_view name);

// Every pair, the pairs of two times first: of those, the one ending
// farthest down the strip first and, of two that end at the same mark, the
// one starting farther, since a time taken far from the line depends less on
// the launch, which the run model follows least well; then the time and trap
// speed at the 1/4 mile and at the 1/8, whose fit rests on one time alone.
using PairOrder = std::array<const LogPair*, std::size(engine::kTimingPairs) + 2>;
const PairOrder& AutoPairOrder();

}  // namespace sprintova::slips
