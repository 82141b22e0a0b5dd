#include <gtest/gtest.h>

#include <memory>

#include "counting_powl.hpp"
#include "engine/calculation.hpp"
#include "engine/run_model.hpp"

namespace sprintova::engine {
namespace {

long PowlCallsOf(auto&& work) {
  const long before = PowlCalls();
  work();
  return PowlCalls() - before;
}

struct PowerCase {
  const char* name;
  float base, exponent;
  long calls;
};

// Only a power whose value is not known without it reaches powl.
constexpr PowerCase kPowerCases[] = {
    {"the ramp's exponent 1 gives the base", 2.5f, 1.0f, 0},
    {"exponent 0 gives 1", 2.5f, 0.0f, 0},
    {"base 0 gives 0", 0.0f, 1.4f, 0},
    {"a fractional exponent is computed", 2.5f, 1.4f, 1},
    {"a whole exponent other than 1 is computed", 2.5f, 2.0f, 1},
};

TEST(Power, CallsPowlOnlyWhenTheValueIsNotKnown) {
  for (const PowerCase& c : kPowerCases) {
    EXPECT_EQ(PowlCallsOf([&] { (void)Power(c.base, c.exponent); }), c.calls) << c.name;
  }
}

struct CalculationCase {
  const char* name;
  std::int16_t choice;
  EnteredTimes times;
  long calls;
};

// One power per point and trial (the ramp factors are taken once per point,
// and are powers of exponent 1), one for the final scale, and one per step
// after rest; an exponent-0 model calls none after the trials.
const CalculationCase kCalculationCases[] = {
    {"the 1.50 s and 10.00 s example",
     3,
     {.time60 = 1.50f, .time1320 = 10.00f},
     400 * 2 + 1 + 2000},
    {"no trial beats the starting error", 1, {.time60 = 1.5f, .time330 = 0.005f}, 400 * 2},
    {"choice 4", 4, {.time660 = 6.5f, .time1320 = 10.2f}, 400 * 2 + 1 + 2000},
};

TEST(Calculate, MakesOnlyThePowlCallsItCannotAvoid) {
  auto run = std::make_unique<SimulatedRun>();
  for (const CalculationCase& c : kCalculationCases) {
    const long calls = PowlCallsOf([&] {
      (void)Calculate(*PairOfChoice(c.choice), c.times, RunEstimates{}, *run,
                      kNoBreakCheck);
    });
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_LE(calls, 2802) << c.name;
  }
}

}  // namespace
}  // namespace sprintova::engine
