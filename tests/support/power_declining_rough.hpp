#pragma once
// The whole-number decisions of the engine's power, each declining: for the
// builds that link a power of their own in place of the engine's (the
// tests' power in double precision, the benchmarks' powl baseline), whose
// stored products and quotients then all come from that Power. Included
// once, by the file that defines the rest of the power.

#include <cstdint>

#include "engine/power.hpp"

namespace sprintova::engine {

PowerBounds BoundsOfPower(const PowerBase&, float) { return {}; }

bool StoredProductOfBounds(const WholeParts&, const PowerBase&, float, float&) { return false; }

BoundsExponent BoundsExponentOf(float exponent) { return {exponent, false, 0, 0}; }

bool StoredProductOfBounds(const WholeParts&, const PowerBase&, const BoundsExponent&, float&) {
  return false;
}

WholeParts QuotientOfWhole(std::uint64_t, const WholeParts& factor) { return factor; }

bool StoredQuotientOfPower(const WholeParts&, const PowerBase&, const BoundsExponent&, float&) {
  return false;
}

float StoredProductOfPower(Extended factor, const PowerBase& base, float exponent) {
  return Store(factor * Power(base, exponent));
}

}  // namespace sprintova::engine
