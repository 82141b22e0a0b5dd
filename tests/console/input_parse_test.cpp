#include "console/input_parse.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <string>

namespace sprintova::console {
namespace {

using F = ParseFailure;

struct IntegerCase {
  std::string line;
  std::int16_t value;
  ParseFailure failure;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class ParseIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, ValueOrFailure) {
  const IntegerCase& c = GetParam();
  Parsed<std::int16_t> parsed = ParseInteger(c.line);
  EXPECT_EQ(parsed.failure, c.failure) << '"' << c.line << '"';
  if (c.failure == F::None) {
    EXPECT_EQ(parsed.value, c.value) << '"' << c.line << '"';
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseIntegerTest,
    testing::Values(
        // A line without any digit reads as 0.
        IntegerCase{"", 0, F::None}, IntegerCase{"   ", 0, F::None},
        IntegerCase{"-", 0, F::None}, IntegerCase{"+", 0, F::None},
        IntegerCase{".", 0, F::None},
        IntegerCase{"  42  ", 42, F::None}, IntegerCase{"\t\n42", 42, F::None},
        IntegerCase{"-17", -17, F::None}, IntegerCase{"+17", 17, F::None},
        // Blanks inside a number are ignored.
        IntegerCase{"1 2", 12, F::None}, IntegerCase{"- 5", -5, F::None},
        IntegerCase{"1 E 2", 100, F::None}, IntegerCase{"1\t2", 12, F::None},
        // Ties go to the even neighbour.
        IntegerCase{"2.5", 2, F::None}, IntegerCase{"3.5", 4, F::None},
        IntegerCase{"-2.5", -2, F::None}, IntegerCase{"2.6", 3, F::None},
        IntegerCase{"-0.4", 0, F::None}, IntegerCase{"0.5", 0, F::None},
        IntegerCase{"1.5", 2, F::None},
        // Range, before and after rounding.
        IntegerCase{"32767", 32767, F::None}, IntegerCase{"-32768", -32768, F::None},
        IntegerCase{"32768", 0, F::Overflow}, IntegerCase{"-32769", 0, F::Overflow},
        IntegerCase{"32767.4", 32767, F::None}, IntegerCase{"32767.5", 0, F::Overflow},
        IntegerCase{"-32768.5", -32768, F::None}, IntegerCase{"-32768.6", 0, F::Overflow},
        IntegerCase{"1E400", 0, F::Overflow}, IntegerCase{"1E-400", 0, F::None},
        // Exponents with E or D, either case.
        IntegerCase{"1E3", 1000, F::None}, IntegerCase{"1d3", 1000, F::None},
        IntegerCase{"15e-1", 2, F::None}, IntegerCase{"1E", 1, F::None},
        IntegerCase{".25E+1", 2, F::None},
        // The &H, &O and & forms.
        IntegerCase{"&H10", 16, F::None}, IntegerCase{"&h1f", 31, F::None},
        IntegerCase{"&O17", 15, F::None}, IntegerCase{"&o17", 15, F::None},
        IntegerCase{"&17", 15, F::None}, IntegerCase{"  &H7FFF  ", 32767, F::None},
        IntegerCase{"&HFFFF", 0, F::Overflow}, IntegerCase{"&18", 0, F::RedoOnly},
        IntegerCase{"&HG", 0, F::RedoOnly}, IntegerCase{"&H10%", 16, F::None},
        // Type marks.
        IntegerCase{"12!", 12, F::None}, IntegerCase{"12.7#", 13, F::None},
        IntegerCase{"12%", 12, F::None}, IntegerCase{"12 %", 12, F::None},
        IntegerCase{"-32768%", -32768, F::None}, IntegerCase{"12&", 12, F::None},
        IntegerCase{"12.5%", 0, F::TypeMismatch}, IntegerCase{"1E2%", 0, F::TypeMismatch},
        IntegerCase{"40000%", 0, F::TypeMismatch}, IntegerCase{"1.5&", 0, F::TypeMismatch},
        IntegerCase{"1D2&", 0, F::TypeMismatch}, IntegerCase{"40000&", 0, F::Overflow},
        // A type mismatch is found before what follows the mark.
        IntegerCase{"1.5%x", 0, F::TypeMismatch},
        // Anything else after the field is refused without a message.
        IntegerCase{"1,2", 0, F::RedoOnly}, IntegerCase{"4x", 0, F::RedoOnly},
        IntegerCase{"1.2.3", 0, F::RedoOnly}, IntegerCase{"12%%", 0, F::RedoOnly},
        IntegerCase{"12!%", 0, F::RedoOnly}, IntegerCase{"5-", 0, F::RedoOnly},
        IntegerCase{"+-5", 0, F::RedoOnly}, IntegerCase{"x", 0, F::RedoOnly},
        IntegerCase{"1E400x", 0, F::RedoOnly}, IntegerCase{"-&H10", 0, F::RedoOnly},
        // The double is the decimal rounded once; a value built digit by digit
        // lands on the other side of the half and rounds the other way.
        IntegerCase{"3.4999999999999997", 3, F::None},
        IntegerCase{"7.4999999999999996", 8, F::None},
        // Only 18 significant digits count: the 19th and 20th would tip
        // the double past 2.5 and the integer to 3.
        IntegerCase{"2.5000000000000002221", 2, F::None},
        IntegerCase{"2.5000000000000004", 3, F::None},
        // Leading zeros are not significant digits.
        IntegerCase{"0000000000000000000000000002.5000000000000002221", 2, F::None},
        // Dropped digits before the point still count for the magnitude.
        IntegerCase{"1000000000000000000000E-20", 10, F::None},
        IntegerCase{"25000000000000002221E-19", 2, F::None}));

struct SingleCase {
  std::string line;
  float value;
  ParseFailure failure;
};

void PrintTo(const SingleCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class ParseSingleTest : public testing::TestWithParam<SingleCase> {};

TEST_P(ParseSingleTest, ValueOrFailure) {
  const SingleCase& c = GetParam();
  Parsed<float> parsed = ParseSingle(c.line);
  EXPECT_EQ(parsed.failure, c.failure) << '"' << c.line << '"';
  if (c.failure == F::None) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(parsed.value), std::bit_cast<std::uint32_t>(c.value))
        << '"' << c.line << "\" gave " << parsed.value;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseSingleTest,
    testing::Values(
        SingleCase{"", 0.0f, F::None}, SingleCase{"-", 0.0f, F::None},
        SingleCase{"-0", 0.0f, F::None},
        SingleCase{".5", 0.5f, F::None}, SingleCase{"1.85", 1.85f, F::None},
        SingleCase{" 1.50 ", 1.5f, F::None}, SingleCase{"10.00", 10.0f, F::None},
        SingleCase{"-1.5", -1.5f, F::None}, SingleCase{"1 2.5", 12.5f, F::None},
        SingleCase{"0.1", 0.1f, F::None}, SingleCase{"1.5!", 1.5f, F::None},
        SingleCase{"1.5#", 1.5f, F::None}, SingleCase{"&H10", 16.0f, F::None},
        SingleCase{"25E-1", 2.5f, F::None}, SingleCase{"2.5D0", 2.5f, F::None},
        // Exact decimal-to-double rounding: exact float midpoints tie to even.
        SingleCase{"1.6777217E7", 16777216.0f, F::None},
        SingleCase{"1.6777219E7", 16777220.0f, F::None},
        SingleCase{"16777217", 16777216.0f, F::None},
        SingleCase{"1.00000089406967174", 1.00000095367431640625f, F::None},
        // The value is formed as a double, then rounded to single: this one
        // lies just above a float midpoint, but its double is the midpoint
        // itself, which ties down to 1.
        SingleCase{"1.00000005960464478", 1.0f, F::None},
        // Range of single precision.
        SingleCase{"3.4028235677E38", FLT_MAX, F::None},
        SingleCase{"-3.4028235677E38", -FLT_MAX, F::None},
        SingleCase{"3.4028235678E38", 0.0f, F::Overflow},
        SingleCase{"1E39", 0.0f, F::Overflow}, SingleCase{"-1D39", 0.0f, F::Overflow},
        SingleCase{"1E400", 0.0f, F::Overflow}, SingleCase{"1E99999999999", 0.0f, F::Overflow},
        SingleCase{"1E-50", 0.0f, F::None}, SingleCase{"1E-400", 0.0f, F::None},
        SingleCase{"0E400", 0.0f, F::None},
        SingleCase{"1.5%", 0.0f, F::TypeMismatch}, SingleCase{"3%", 3.0f, F::None},
        SingleCase{"1.5 x", 0.0f, F::RedoOnly}, SingleCase{"1,5", 0.0f, F::RedoOnly},
        SingleCase{"1.2.3", 0.0f, F::RedoOnly}, SingleCase{"12abc", 0.0f, F::RedoOnly}));

TEST(ParseSingle, ManyDigitsBeforeThePointKeepTheirMagnitude) {
  Parsed<float> parsed = ParseSingle("123456789012345678901234567890");
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.value, static_cast<float>(1.23456789012345678e29));
}

struct TextCase {
  std::string line;
  std::string value;
  ParseFailure failure;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class ParseTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ParseTextTest, ValueOrFailure) {
  const TextCase& c = GetParam();
  Parsed<std::string> parsed = ParseText(c.line);
  EXPECT_EQ(parsed.failure, c.failure) << '"' << c.line << '"';
  if (c.failure == F::None) {
    EXPECT_EQ(parsed.value, c.value) << '"' << c.line << '"';
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseTextTest,
    testing::Values(
        TextCase{"", "", F::None}, TextCase{"   ", "", F::None},
        TextCase{"  y  ", "y", F::None}, TextCase{"\ty", "y", F::None},
        TextCase{"a b  ", "a b", F::None},
        // Only spaces are trimmed from the end.
        TextCase{"a\t", "a\t", F::None},
        TextCase{"\"a,b\"", "a,b", F::None}, TextCase{"  \"q\"  ", "q", F::None},
        TextCase{"\"\"", "", F::None}, TextCase{"\" x \"", " x ", F::None},
        // Without a closing quote the text runs to the end of the line.
        TextCase{"\"abc", "abc", F::None}, TextCase{"\"a,b", "a,b", F::None},
        // A quote further in is an ordinary byte.
        TextCase{"ab\"cd", "ab\"cd", F::None},
        TextCase{"y,n", "", F::RedoOnly}, TextCase{",", "", F::RedoOnly},
        TextCase{"y ,", "", F::RedoOnly}, TextCase{"\"ab\" x", "", F::RedoOnly},
        TextCase{"\"a\",b", "", F::RedoOnly}));

TEST(FailureMessage, OnlyOverflowAndTypeMismatchHaveOne) {
  EXPECT_EQ(FailureMessage(F::Overflow), "Overflow");
  EXPECT_EQ(FailureMessage(F::TypeMismatch), "Type mismatch");
  EXPECT_EQ(FailureMessage(F::RedoOnly), "");
}

}  // namespace
}  // namespace sprintova::console
