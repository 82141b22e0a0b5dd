#pragma once
// Uniform choices from a seed: the same seed gives the same choices, in the
// same order, on every build. The modulo bias does not matter here, and
// unlike the standard distributions it gives the same scripts with every
// standard library.

#include <cstddef>
#include <cstdint>
#include <random>

namespace sprintova::fuzz {

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t Below(std::uint64_t n) { return engine_() % n; }
  int Between(int low, int high) {
    return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1)));
  }
  bool OneIn(std::uint64_t n) { return Below(n) == 0; }
  bool Percent(int p) { return Below(100) < static_cast<std::uint64_t>(p); }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace sprintova::fuzz
