#pragma once
// For a build that links a power of its own in place of the engine's (the
// tests' power in double precision, the benchmarks' powl baseline): every
// function of power.cpp but Power(base, exponent) itself, which the
// including file defines. Defining them all keeps the linker from taking
// the real ones. Bases carry no logarithm, every power goes through that
// Power, and the whole-number decisions all decline, so that each stored
// product and quotient comes from it too. Included once, by that file.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/power.hpp"
#include "engine/run_stages.hpp"

namespace sprintova::engine {

PowerBase BaseOf(float base) { return {base, false, 0, {}}; }

const PowerBase& StepBase(std::size_t step) {
  static const auto bases = [] {
    std::array<PowerBase, kLastStep + 1> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = BaseOf(StepTime(i));
    return table;
  }();
  return bases[step];
}

Extended Power(const PowerBase& base, float exponent) { return Power(base.base, exponent); }

Extended NextPower(PowerSeries& series, float exponent) { return Power(series.base, exponent); }

PowerBounds BoundsOfPower(const PowerBase&, float) { return {}; }

RoughExponent RoughExponentOf(float exponent) { return {exponent, false, 0, 0}; }

bool StoredProductOfRoughPower(const WholeParts&, const PowerBase&, const RoughExponent&, float&) {
  return false;
}

WholeParts QuotientOfWhole(std::uint64_t, const WholeParts& factor) { return factor; }

bool StoredQuotientOfPower(const WholeParts&, const PowerBase&, const RoughExponent&, float&) {
  return false;
}

float StoredProductOfPower(Extended factor, const PowerBase& base, float exponent) {
  return Store(factor * Power(base, exponent));
}

}  // namespace sprintova::engine
