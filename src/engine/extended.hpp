#pragma once
// The engine's arithmetic: every expression is evaluated in x87 extended
// precision from stored singles and single constants, and rounded to a single
// only where a value is stored. The printed digits and the outcome of the
// exponent search depend on exactly these roundings, so every store goes
// through Store() and every operand is widened with Ext() first.

#include <limits>

namespace sprintova::engine {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the engine needs x87 extended precision (64-bit significand)");
static_assert(std::numeric_limits<float>::is_iec559, "singles must be IEEE 754");

using Extended = long double;

constexpr Extended Ext(float value) { return static_cast<Extended>(value); }
// Widening anything but a stored single would hide a missing or extra store.
Extended Ext(double) = delete;
Extended Ext(long double) = delete;

// Rounds an extended value to the nearest single, ties to even.
constexpr float Store(Extended value) { return static_cast<float>(value); }

}  // namespace sprintova::engine
