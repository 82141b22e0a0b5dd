/*
 * Recomputes whole runs from two entered times and compares the resulting figures exactly with
 * recorded ones. A row's choice selects the pair of distances, the fit turns the two times into a
 * run model, and the simulation fills the estimates from that model. The estimates are then read
 * through a table of field pointers, so the recorded numbers depend on the order of that table.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/estimate_fields.hpp"
#include "engine/exponent_fit.hpp"
#include "engine/simulate_run.hpp"

namespace sprintova::engine {
namespace {

// Every figure of a calculation, for pairs across the four choices, pinned to
// the last bit of each single. A rounding missed or added at any stored stage
// (a crossing fraction, one stage of the acceleration) changes a few of them
// while leaving most printed digits alone.
struct Golden {
  // Has to be a choice that PairOfChoice knows, as its result is dereferenced below. The rows use
  // 1 for 60 and 330 ft, 2 for 60 and 660 ft, 3 for 60 and 1320 ft, and 4 for 660 and 1320 ft.
  std::int16_t choice;
  // A row names the two times of its choice and leaves the others at their defaults.
  EnteredTimes times;
  // A row with too few numbers still compiles, because the array fills the rest with zeros. A new
  // estimate field therefore needs its value added to the rows by hand.
  std::array<float, kEstimateCount> figures;  // in the order of kEstimateFields
};

// Hexadecimal literals state a single exactly, with no decimal rounding in between: 0x1.7p+3f is
// 1.4375 times 8, or 11.5, the 1/4 mile time entered in the first row. Zeros are pinned results
// too; the row with 2.9 and 12.0 has five of them before its last figure.
const Golden kGolden[] = {
    {3, {.time60 = 1.8f, .time1320 = 11.5f},
     {0x1.ccb122p+0f, 0x1.3853fcp+5f, 0x1.38d878p+2f, 0x1.2f32aep+6f, 0x1.ddae12p+2f, 0x1.851424p+6f, 0x1.7e9078p+6f, 0x1.352f72p+3f, 0x1.c25e66p+6f, 0x1.7p+3f, 0x1.f02694p+6f, 0x1.edbdacp+6f, 0x1.1c6942p-1f, 0x1.457b46p+0f, 0x1.18d3bep+1f, 0x1.ae8d28p+1f, 0x1.336d74p+2f, 0x1.a1a92ep+2f, 0x1.f55766p+2f, 0x1.289b9cp+3f, 0x0p+0f, 0x0p+0f, 0x1.108edp-1f}},
    {2, {.time60 = 1.3f, .time660 = 6.0f},
     {0x1.553524p+0f, 0x1.8cc278p+5f, 0x1.ea3802p+1f, 0x1.6d89dep+6f, 0x1.8p+2f, 0x1.c725b8p+6f, 0x1.c1a118p+6f, 0x1.f983ccp+2f, 0x1.023c5ep+7f, 0x1.30692cp+3f, 0x1.1893aep+7f, 0x1.171572p+7f, 0x1.10d17ep-2f, 0x1.4e03dp-1f, 0x1.26e4fap+0f, 0x1.cce232p+0f, 0x1.521d32p+1f, 0x1.dbcc5p+1f, 0x1.256b6ap+2f, 0x1.656ce4p+2f, 0x1.d6a20ep+2f, 0x1.2eff6ep+3f, 0x1.e5d3c2p-1f}},
    {1, {.time60 = 2.0f, .time330 = 5.5f},
     {0x1.000168p+1f, 0x1.16c61cp+5f, 0x1.6p+2f, 0x1.0a495p+6f, 0x1.0e2aep+3f, 0x1.53fcap+6f, 0x1.4f985ep+6f, 0x1.5ed248p+3f, 0x1.88821p+6f, 0x1.a26322p+3f, 0x1.afb32ap+6f, 0x1.ac9424p+6f, 0x1.5d06aep-1f, 0x1.a00718p+0f, 0x1.752b0ep+1f, 0x1.277274p+2f, 0x1.b0ac9ep+2f, 0x1.2b910ep+3f, 0x1.6b3fa4p+3f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x1.710e68p-2f}},
    {2, {.time60 = 1.1f, .time660 = 4.5f},
     {0x1.199eecp+0f, 0x1.f76e4cp+5f, 0x1.7b2452p+1f, 0x1.f89d86p+6f, 0x1.2p+2f, 0x1.454a96p+7f, 0x1.431b9cp+7f, 0x1.73ebeep+2f, 0x1.78a7dep+7f, 0x1.ba244cp+2f, 0x1.9eae7ep+7f, 0x1.9cb784p+7f, 0x1.a4d8acp-3f, 0x1.cbde98p-2f, 0x1.72d77ep-1f, 0x1.09027ep+0f, 0x1.63081cp+0f, 0x1.c8f6d2p+0f, 0x1.0a0e92p+1f, 0x1.32aa76p+1f, 0x1.75ab12p+1f, 0x1.c03ff8p+1f, 0x1.0f7afcp+1f}},
    {3, {.time60 = 2.4f, .time1320 = 14.8f},
     {0x1.332b4cp+1f, 0x1.deee92p+4f, 0x1.9a443p+2f, 0x1.d7b03p+5f, 0x1.368d9ep+3f, 0x1.322692p+6f, 0x1.2e19d8p+6f, 0x1.8fa27ap+3f, 0x1.65387ap+6f, 0x1.d9999ap+3f, 0x1.8bc4f2p+6f, 0x1.89568p+6f, 0x1.062ca4p+0f, 0x1.341788p+1f, 0x1.105adep+2f, 0x1.a5970ep+2f, 0x1.2c85eap+3f, 0x1.94c68ep+3f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x1.12db08p-2f}},
    {1, {.time60 = 1.2f, .time330 = 3.1f},
     {0x1.3331d8p+0f, 0x1.e1c1e2p+5f, 0x1.8cccccp+1f, 0x1.f787d2p+6f, 0x1.27e15cp+2f, 0x1.4b579ap+7f, 0x1.47c92ap+7f, 0x1.79a92cp+2f, 0x1.84c78p+7f, 0x1.bd54p+2f, 0x1.afeb8ep+7f, 0x1.ad9e3cp+7f, 0x1.1301ecp-2f, 0x1.1a654cp-1f, 0x1.b7a9dp-1f, 0x1.31e39p+0f, 0x1.909f9ap+0f, 0x1.f8942cp+0f, 0x1.21a808p+1f, 0x1.493fa8p+1f, 0x1.88e9bep+1f, 0x1.cdc1fap+1f, 0x1.fa095ap+0f}},
    {2, {.time60 = 2.9f, .time660 = 12.0f},
     {0x1.732e3ap+1f, 0x1.874eaep+4f, 0x1.f80ebap+2f, 0x1.7a30ccp+5f, 0x1.8p+3f, 0x1.e86b9ap+5f, 0x1.e0ff74p+5f, 0x1.efe5aep+3f, 0x1.1c35e4p+6f, 0x1.267dcep+4f, 0x1.3a627cp+6f, 0x1.385118p+6f, 0x1.85806ep+0f, 0x1.f22108p+1f, 0x1.d196d6p+2f, 0x1.7500cep+3f, 0x1.0fd7ap+4f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x1.220c54p-3f}},
    {4, {.time660 = 6.5f, .time1320 = 10.2f},
     {0x1.7ca4d6p+0f, 0x1.6bad2p+5f, 0x1.0bf3b8p+2f, 0x1.5518f6p+6f, 0x1.9ff7f8p+2f, 0x1.ad480ap+6f, 0x1.a67d6p+6f, 0x1.1029f8p+3f, 0x1.ea9d74p+6f, 0x1.466666p+3f, 0x1.0bddd4p+7f, 0x1.0a963cp+7f, 0x1.68258p-2f, 0x1.ac6422p-1f, 0x1.77125p+0f, 0x1.23d0dep+1f, 0x1.a94886p+1f, 0x1.2838a6p+2f, 0x1.6a315ap+2f, 0x1.b4db8ep+2f, 0x1.1af336p+3f, 0x0p+0f, 0x1.82e546p-1f}},
    {4, {.time660 = 4.2f, .time1320 = 6.6f},
     {0x1.ea7d2p-1f, 0x1.124d26p+6f, 0x1.5ab7bap+1f, 0x1.07371ap+7f, 0x1.0cee7ep+2f, 0x1.4b73a8p+7f, 0x1.495008p+7f, 0x1.5ffffep+2f, 0x1.79f18p+7f, 0x1.a66666p+2f, 0x1.9bad28p+7f, 0x1.9a32cp+7f, 0x1.22184ap-3f, 0x1.470cdep-2f, 0x1.143aa6p-1f, 0x1.967988p-1f, 0x1.16f85ap+0f, 0x1.6f1834p+0f, 0x1.b198d6p+0f, 0x1.fb44c2p+0f, 0x1.3c2c8cp+1f, 0x1.846c48p+1f, 0x1.49f15ep+1f}},
    {3, {.time60 = 1.05f, .time1320 = 7.9f},
     {0x1.20ae3ap+0f, 0x1.d44d28p+5f, 0x1.9b0df2p+1f, 0x1.b82e5p+6f, 0x1.4060a6p+2f, 0x1.137f0ap+7f, 0x1.10947p+7f, 0x1.a48d04p+2f, 0x1.395004p+7f, 0x1.f9999ap+2f, 0x1.54d018p+7f, 0x1.53d108p+7f, 0x1.83a7fep-3f, 0x1.cf89b4p-2f, 0x1.8d6824p-1f, 0x1.2b677p+0f, 0x1.a6343cp+0f, 0x1.1de9fap+1f, 0x1.586ee8p+1f, 0x1.9abbb6p+1f, 0x1.07176p+2f, 0x1.4b55b4p+2f, 0x1.9fa59p+0f}},
    {4, {.time660 = 4.18f, .time1320 = 6.72f},
     {0x1.f2aec2p-1f, 0x1.0e0f7ap+6f, 0x1.60a904p+1f, 0x1.02879p+7f, 0x1.11aec2p+2f, 0x1.455c0ap+7f, 0x1.407348p+7f, 0x1.6654e2p+2f, 0x1.72e69ap+7f, 0x1.ae1396p+2f, 0x1.93f15cp+7f, 0x1.91f744p+7f, 0x1.2ac342p-3f, 0x1.52d94p-2f, 0x1.1e5a16p-1f, 0x1.a64d74p-1f, 0x1.22714p+0f, 0x1.7ef30ep+0f, 0x1.c54bd6p+0f, 0x1.0996c6p+1f, 0x1.4be66ep+1f, 0x1.98c0eep+1f, 0x1.3bc098p+1f}},
    {1, {.time60 = 2.75f, .time330 = 4.40f},
     {0x1.decb38p+0f, 0x1.5a13c2p+5f, 0x1.19999ap+2f, 0x1.8b0506p+6f, 0x1.92f6a8p+2f, 0x1.103c62p+7f, 0x1.0aa44p+7f, 0x1.f4f702p+2f, 0x1.49227cp+7f, 0x1.2205f4p+3f, 0x1.75576cp+7f, 0x1.731b94p+7f, 0x1.6bf23p-1f, 0x1.51ead8p+0f, 0x1.f1a6c4p+0f, 0x1.4c06a4p+1f, 0x1.a2ccf6p+1f, 0x1.fd066ep+1f, 0x1.1d7ff8p+2f, 0x1.3d2ep+2f, 0x1.6dedap+2f, 0x1.a011a2p+2f, 0x1.09e7fcp+0f}},
};

TEST(Calculation, ReproducesEveryFigureToTheLastBit) {
  for (const Golden& g : kGolden) {
    // The row number counts from zero and is the distance from the start of the table. It needs g
    // to be a reference, since a copy would lie at an unrelated address.
    SCOPED_TRACE(testing::Message() << "row " << (&g - kGolden) << ", choice " << g.choice);
    // Model, run and estimates are new objects for each row, so no figure can carry over from the
    // row before.
    RunModel model;
    FitRunModel(model, *PairOfChoice(g.choice), g.times, kNoBreakCheck);
    SimulatedRun run;
    RunEstimates estimates;
    // Has to come before the simulation: a slow run does not reach some of the figures, and those
    // keep what the reset put there.
    ResetEstimates(estimates);
    SimulateRun(model, run, estimates, kNoBreakCheck);
    for (std::size_t k = 0; k < g.figures.size(); ++k) {
      // EXPECT_EQ allows no tolerance. EXPECT_FLOAT_EQ would accept a difference of up to four
      // units in the last place and so hide the small shifts that this table is meant to show.
      EXPECT_EQ(estimates.*kEstimateFields[k].field, g.figures[k]) << kEstimateFields[k].name;
    }
  }
}

}  // namespace
}  // namespace sprintova::engine
