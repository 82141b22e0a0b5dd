// Inputs, built from raw bits, at which a stored stage keeps a different
// single when it is evaluated in double instead of extended precision. Each
// lies within about 2^-53 of the midpoint between two singles, so the last
// roundings decide it; realistic pairs come that close about once in 10^9
// evaluations, which is why the golden tables alone cannot tell the two
// apart.
//
// Stages missing here cannot differ. Not at all: one +, -, x or / of two
// singles (v[i] - v[j], speed + 1000, the next trial exponent, a trial's
// error, both ratios) rounds the same through double, as do the step time
// i / 10 and the conversions x 3600 / 5280 and x 5280 / 3600 (exact products
// of at most 32 bits over 8-bit divisors). Not within a run: a step's
// duration is an exact single, so the acceleration's last stage is one
// division; the step speed and both crossing fractions divide differences
// that are exact in double and short enough that the quotient never lands
// within a double's rounding of a midpoint; and the trap mean's
// pending - 1000 is an exact single, so one addition decides it.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/calculation.hpp"
#include "engine/run_model.hpp"
#include "engine/run_stages.hpp"

namespace sprintova::engine {
namespace {

constexpr float F(std::uint32_t bits) { return std::bit_cast<float>(bits); }
constexpr std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

std::string Hex(std::uint32_t bits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", bits);
  return text;
}

// What a failure says: which single the stage kept, and whether it is the one
// kept in double.
testing::AssertionResult Stores(float got, std::uint32_t want, std::uint32_t inDouble) {
  if (Bits(got) == want) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "stored " << Hex(Bits(got)) << ", not " << Hex(want)
                                     << (Bits(got) == inDouble ? " (as in double)" : "");
}

// The stages with a power: what each keeps with the whole stage evaluated in
// double, and with only powl replaced by a double power (the ramp factor and
// the products still in extended precision).
struct Doubled {
  std::uint32_t stage, power;
};

testing::AssertionResult Stores(float got, std::uint32_t want, Doubled inDouble) {
  if (Bits(got) == want) return testing::AssertionSuccess();
  const bool asStage = Bits(got) == inDouble.stage, asPower = Bits(got) == inDouble.power;
  return testing::AssertionFailure() << "stored " << Hex(Bits(got)) << ", not " << Hex(want)
                                     << (asStage && asPower ? " (as in double)"
                                         : asStage          ? " (as with the stage in double)"
                                         : asPower          ? " (as with powl in double)"
                                                            : "");
}

struct DistanceCase {
  std::uint32_t time, scale, exponent;
  std::uint32_t stored;
  Doubled inDouble;
};

const DistanceCase kDistanceCases[] = {
    {0x41EF3333, 0x41C3B319, 0x3FD87322, 0x45E790C7, {0x45E790C6, 0x45E790C6}},  // 29.9 s
    {0x40C66666, 0x41B7D5E1, 0x3FBBE787, 0x439196A3, {0x439196A4, 0x439196A4}},  // 6.2 s
    {0x42E10000, 0x42051CD9, 0x3FC20C77, 0x4725D355, {0x4725D356, 0x4725D356}},  // 112.5 s
};

TEST(ExtendedPrecision, ModelDistanceAtAStep) {
  for (const DistanceCase& c : kDistanceCases) {
    RunModel model;
    model.scale = F(c.scale);
    model.exponent = F(c.exponent);
    EXPECT_TRUE(Stores(StepDistance(model, F(c.time)), c.stored, c.inDouble))
        << "at " << F(c.time) << " s";
  }
}

struct PointScaleCase {
  std::int16_t distance;
  std::uint32_t time, exponent;
  std::uint32_t stored;
  Doubled inDouble;
};

// Each exponent is a trial of the grid, so every fit with such a point
// works the scale out. Either way of going to double can be the one that
// shows.
const PointScaleCase kPointScaleCases[] = {
    {660, 0x40BAAA7A, 0x3FCCEDE0, 0x4235910E, {0x4235910F, 0x4235910F}},   // 5.83331 s, trial 201
    {1320, 0x41383131, 0x3FB78D5D, 0x422C0E60, {0x422C0E60, 0x422C0E61}},  // 11.51201 s, trial 34
    {60, 0x407CB455, 0x3FBDF3D7, 0x41193039, {0x41193038, 0x41193039}},    // 3.94851422 s, trial 84
};

TEST(ExtendedPrecision, PointScaleOfATrial) {
  for (const PointScaleCase& c : kPointScaleCases) {
    EXPECT_TRUE(Stores(Store(PointScale(RunModel{}, c.distance, F(c.time), F(c.exponent))),
                       c.stored, c.inDouble))
        << c.distance << " ft at " << F(c.time) << " s";
  }
}

// A whole calculation of the first three distance cases: the fit finds the
// exponent and scale above, and the run stores that distance at the step.
struct CalculationCase {
  std::int16_t choice;
  EnteredTimes times;
  std::uint32_t exponent, scale;
  int step;
  std::uint32_t stored;
};

const CalculationCase kCalculationCases[] = {
    {3, {.time60 = 2.065f, .time1320 = F(0x4131AD3A)}, 0x3FD87322, 0x41C3B319, 299, 0x45E790C7},
    {1, {.time60 = 2.358f, .time330 = F(0x40D6B46B)}, 0x3FBBE787, 0x41B7D5E1, 62, 0x439196A3},
    {3, {.time60 = 1.862f, .time1320 = 11.927f}, 0x3FC20C77, 0x42051CD9, 1125, 0x4725D355},
};

TEST(ExtendedPrecision, WholeCalculationsStoreThoseDistances) {
  auto run = std::make_unique<SimulatedRun>();
  for (const CalculationCase& c : kCalculationCases) {
    const Calculation result = Calculate(*PairOfChoice(c.choice), c.times,
                                         RunEstimates{}, *run, kNoBreakCheck);
    ASSERT_TRUE(result.usable);
    EXPECT_EQ(Bits(result.model.exponent), c.exponent) << "choice " << c.choice;
    EXPECT_EQ(Bits(result.model.scale), c.scale) << "choice " << c.choice;
    EXPECT_EQ(Bits(run->stepDistance[static_cast<std::size_t>(c.step)]), c.stored)
        << "choice " << c.choice << ", step " << c.step;
  }
}

// A mark passed within the first 1/64 of a step: (after - before) x fraction
// is exact in double, but its sum with `before` needs more than 53 bits.
struct CrossingCase {
  const char* what;
  float (*stage)(float before, float after, float crossFraction);
  // The crossing: the mark, and the crossed quantity at the two steps.
  std::int16_t mark;
  std::uint32_t crossedBefore, crossedAfter, crossFraction;
  // The quantity read off at the crossing, at the two steps.
  std::uint32_t before, after;
  std::uint32_t stored, inDouble;
};

const CrossingCase kCrossingCases[] = {
    {"speed at 1/8 mile", AtCrossing, 660, 0x4424FFE0, 0x44259BA0, 0x3A526371,  //
     0x42604DF6, 0x426068BB, 0x42604DFB, 0x42604DFC},
    {"speed at 1000 ft", AtCrossing, 1000, 0x4479FFFD, 0x447A1815, 0x39FF00FF,  //
     0x43732277, 0x4373267B, 0x43732277, 0x43732278},
    {"speed at 1/4 mile", AtCrossing, 1320, 0x44A4FFFD, 0x44A50603, 0x3AFF00FF,  //
     0x43150050, 0x43150757, 0x43150053, 0x43150054},
    {"time at 1/4 mile", AtCrossing, 1320, 0x44A4FFFF, 0x44A58887, 0x37F000F0,  //
     0x4195999A, 0x41966666, 0x4195999B, 0x4195999C},
    {"time at 1/8 mile", AtCrossing, 660, 0x4424FFFF, 0x44269999, 0x371FFFD8,  //
     0x41833333, 0x41840000, 0x41833333, 0x41833334},
    {"time at 1000 ft", AtCrossing, 1000, 0x4479FFF2, 0x447D3326, 0x388BFFDD,  //
     0x41840000, 0x4184CCCD, 0x41840003, 0x41840004},
    {"time to 125 mph", AtCrossing, 125, 0x42F9FFFE, 0x42FD3332, 0x371FFFD8,  //
     0x41B8CCCD, 0x41B9999A, 0x41B8CCCD, 0x41B8CCCE},
    {"time to 75 mph", AtCrossing, 75, 0x4295FFFF, 0x42993333, 0x369FFFD8,  //
     0x410B3333, 0x410CCCCD, 0x410B3333, 0x410B3334},
    {"time to 75 mph", AtCrossing, 75, 0x4295FFFF, 0x42968887, 0x37F000F0,  //
     0x4185999A, 0x41866666, 0x4185999B, 0x4185999C},
    {"G at 60 mph", GForceAtCrossing, 60, 0x426FFC40, 0x42739C74, 0x3B846283,  //
     0x4271252D, 0x426CA902, 0x3FF12089, 0x3FF1208A},
    {"G at 60 mph", GForceAtCrossing, 60, 0x426FFEA6, 0x427073EE, 0x3C3CCFA3,  //
     0x40A04FFA, 0x40AE73EF, 0x3E202643, 0x3E202642},
    {"G at 60 mph", GForceAtCrossing, 60, 0x426FFFFD, 0x4270E991, 0x38526E40,  //
     0x427CA421, 0x427CCB0F, 0x3FFCA421, 0x3FFCA420},
};

TEST(ExtendedPrecision, FiguresAtACrossing) {
  for (const CrossingCase& c : kCrossingCases) {
    SCOPED_TRACE(c.what);
    const float crossFraction = CrossFraction(c.mark, F(c.crossedBefore), F(c.crossedAfter));
    EXPECT_EQ(Bits(crossFraction), c.crossFraction);
    EXPECT_TRUE(Stores(c.stage(F(c.before), F(c.after), crossFraction), c.stored, c.inDouble));
  }
}

// No run has such a pending value: within a run (a pending value from 1000
// up) the mean cannot differ. The stage itself still can.
TEST(ExtendedPrecision, TrapMeanOfRawBits) {
  EXPECT_TRUE(Stores(TrapMean(F(0x61C53982), F(0x6243B4AE)), 0x621328B7, 0x621328B8));
}

}  // namespace
}  // namespace sprintova::engine
