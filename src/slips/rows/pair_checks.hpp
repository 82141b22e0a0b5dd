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

#include <array>
#include <string>
#include <string_view>

#include "engine/calculation.hpp"
#include "engine/run_records.hpp"
#include "engine/exponent_fit.hpp"
#include "engine/timing_pairs.hpp"
#include "slips/rows/pair_choice.hpp"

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

// The exponents a fit tries under the model's checks: 1.3 to 1.9 in the
// dialogue's steps. Every pair of the real passes in data/ (each of their
// pairs of two times, and their time and trap at either mark), searched
// from 0.5 to 3, fits best between 1.332 and 1.867, and street cars' 60 ft
// and 1/8 mile times (1.60 and 7.50 s, 2.00 and 10.00 s) call for 1.33 to
// 1.38, below the dialogue's 1.4: this range holds them all with some room
// to spare, at 1.5 times the dialogue's trials.
inline constexpr engine::TrialGrid kModelGrid{1.3f, 1.9f, engine::kTrialExponentStep};

// The exponents a fit tries under the set: the dialogue's grid under its
// checks, kModelGrid under the model's.
const engine::TrialGrid& GridOf(CheckSet checks);

// `figures` are the pair's two, in the order of its name. `run` is
// overwritten with the pair's stepped run.
PairAttempt TryPair(const LogPair& pair, const std::array<float, 2>& figures, CheckSet checks,
                    engine::SimulatedRun& run);

}  // namespace sprintova::slips
