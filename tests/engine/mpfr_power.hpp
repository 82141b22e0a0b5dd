#pragma once
// The power's reference, for the tests and the full run only: MPFR's power,
// rounded to nearest at 64 bits, which is what Power must give. The program
// itself never links MPFR.

#include <mpfr.h>

namespace sprintova::engine {

inline long double MpfrPower(float base, float exponent) {
  mpfr_t b, e, p;
  mpfr_inits2(64, b, e, p, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_flt(b, base, MPFR_RNDN);
  mpfr_set_flt(e, exponent, MPFR_RNDN);
  mpfr_pow(p, b, e, MPFR_RNDN);
  const long double power = mpfr_get_ld(p, MPFR_RNDN);
  mpfr_clears(b, e, p, static_cast<mpfr_ptr>(nullptr));
  return power;
}

}  // namespace sprintova::engine
