#pragma once
// The checks a pair of times must pass before its estimate is given, in the
// two sets --checks chooses between, each check with the name its notes
// give it; and one pair of a row tried under them.
//
// The dialogue's set is what the full-screen program checks: the 60 ft time
// within 1 to 3 s for the pairs from 60 ft, the ratio of the 1/4 to the 1/8
// mile time within 1.45 to 1.65 for that pair, and what the fit cannot use.
// A fit at the edge of the exponent grid passes it, with a note. The
// model's set drops the two windows, which turn away the fastest cars, and
// refuses what the fit cannot use and a fit at the edge of the grid.

#include <string>
#include <string_view>

#include "engine/calculation.hpp"
#include "engine/run_records.hpp"
#include "engine/timing_pairs.hpp"

namespace sprintova::slips {

enum class CheckSet { Dialogue, Model };

// As --checks names them: "dialogue", "model".
std::string_view CheckSetName(CheckSet set);

enum class Check {
  SixtyFootWindow,  // the dialogue's only
  RatioWindow,      // the dialogue's only
  TimesAboveZero,
  SingleRange,  // every scale of the fit and value of the run a finite single
  GridEdge,     // refuses in the model's set; a note in the dialogue's
};

// As the notes name them: "60 ft window", "grid edge".
std::string_view CheckName(Check check);

// One pair of a row tried from a fresh state, as the dialogue's first cycle
// would try it.
struct PairAttempt {
  bool estimated = false;
  // Why it was refused, or for an estimated pair at the grid's edge, the
  // note that says so: the check's name, then what it found.
  std::string note;
  engine::Calculation calculation;
};

// `run` is overwritten with the pair's stepped run.
PairAttempt TryPair(const engine::TimingPair& pair, const engine::EnteredTimes& times,
                    CheckSet checks, engine::SimulatedRun& run);

}  // namespace sprintova::slips
