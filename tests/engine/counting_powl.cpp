// Linked into a test program in place of the C library's powl: every call
// the engine makes is counted, then handed on to the C library, so the
// values are those of the program itself.

#include "counting_powl.hpp"

#include <dlfcn.h>

#include <cmath>

namespace sprintova::engine {
namespace {
long powlCalls = 0;
}  // namespace

long PowlCalls() { return powlCalls; }

}  // namespace sprintova::engine

extern "C" long double powl(long double x, long double y) noexcept {
  using Powl = long double (*)(long double, long double);
  static const Powl libraryPowl = reinterpret_cast<Powl>(dlsym(RTLD_NEXT, "powl"));
  ++sprintova::engine::powlCalls;
  return libraryPowl(x, y);
}
