// The two-word steps of the extended type against the compiler's own
// 128-bit integers: the product from 32-bit halves, which WebAssembly uses,
// the long division in two 32-bit digits, which every machine uses, and the
// division by a reciprocal worked out once for a divisor that divides often.

#include "engine/double_word.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace sprintova::engine {
namespace {

__extension__ typedef unsigned __int128 Wide;

Wide AsWide(const DoubleWord& w) { return Wide{w.high} << 64 | w.low; }

// Words that put every carry and every correction of a digit to work: the
// ends, the halves' ends, and random words.
std::vector<std::uint64_t> Words() {
  std::vector<std::uint64_t> words = {0,
                                      1,
                                      2,
                                      0xFFFFFFFF,
                                      0x100000000,
                                      0x80000000,
                                      0x7FFFFFFFFFFFFFFF,
                                      0x8000000000000000,
                                      0x8000000000000001,
                                      0x80000000FFFFFFFF,
                                      0xFFFFFFFF00000000,
                                      0xFFFFFFFF80000000,
                                      0xFFFFFFFFFFFFFFFE,
                                      0xFFFFFFFFFFFFFFFF};
  std::mt19937_64 random(26);
  for (int i = 0; i < 300; ++i) words.push_back(random() >> (random() % 64));
  // Widened singles and small constants: the low half 0, or both halves.
  for (int i = 0; i < 40; ++i) words.push_back((random() | 1ull << 63) >> (random() % 48) << 32);
  return words;
}

TEST(DoubleWord, ProductOfHalvesIsTheWholeProduct) {
  const std::vector<std::uint64_t> words = Words();
  for (std::uint64_t a : words)
    for (std::uint64_t b : words) {
      ASSERT_EQ(AsWide(WideProductByHalves(a, b)), Wide{a} * b) << a << " x " << b;
      ASSERT_EQ(AsWide(WideProduct(a, b)), Wide{a} * b) << a << " x " << b;
    }
}

TEST(DoubleWord, DivisionsGiveTheQuotientAndRemainder) {
  const std::vector<std::uint64_t> words = Words();
  for (std::uint64_t divisor : words) {
    divisor |= std::uint64_t{1} << 63;
    const WordReciprocal reciprocal = ReciprocalOf(divisor);
    ASSERT_EQ(reciprocal.v, static_cast<std::uint64_t>(~Wide{0} / divisor)) << divisor;
    for (std::uint64_t high : words) {
      high %= divisor;
      for (std::uint64_t low : {std::uint64_t{0}, std::uint64_t{1}, ~std::uint64_t{0}, high}) {
        const Wide numerator = Wide{high} << 64 | low;
        for (const WordQuotient q :
             {DivideNormalized(high, low, divisor), DivideByReciprocal(high, low, reciprocal)}) {
          ASSERT_EQ(q.quotient, static_cast<std::uint64_t>(numerator / divisor))
              << high << ":" << low << " / " << divisor;
          ASSERT_EQ(q.remainder, static_cast<std::uint64_t>(numerator % divisor))
              << high << ":" << low << " / " << divisor;
        }
      }
    }
  }
}

TEST(DoubleWord, SumsCarryAndShiftsMove) {
  bool carry = false;
  EXPECT_EQ(Add({~0ull, ~0ull}, {0, 1}, carry), (DoubleWord{0, 0}));
  EXPECT_TRUE(carry);
  EXPECT_EQ(Add({0, ~0ull}, {0, 1}, carry), (DoubleWord{1, 0}));
  EXPECT_FALSE(carry);
  EXPECT_EQ(Add({~0ull, 0}, {1, 0}, carry), (DoubleWord{0, 0}));
  EXPECT_TRUE(carry);
  EXPECT_EQ(Subtract({1, 0}, {0, 1}), (DoubleWord{0, ~0ull}));
  EXPECT_EQ(ShiftLeft({0, 3}, 63), (DoubleWord{1, 1ull << 63}));
  EXPECT_EQ(ShiftLeft({0, 3}, 64), (DoubleWord{3, 0}));
  EXPECT_EQ(ShiftLeft({0, 3}, 127), (DoubleWord{1ull << 63, 0}));
  EXPECT_EQ(CountlZero({0, 1}), 127);
  EXPECT_EQ(CountlZero({1, 0}), 63);
}

}  // namespace
}  // namespace sprintova::engine
