// Linked into a second build of the engine tests in place of the C library's
// powl: the power computed in double precision. The engine tests must fail
// with it; if they pass, nothing defends the extended precision of the power.

#include <cmath>

extern "C" long double powl(long double x, long double y) noexcept {
  return static_cast<long double>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}
