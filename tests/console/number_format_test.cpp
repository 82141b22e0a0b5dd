/*
 * Pins the texts that single-precision numbers print as, in the order in which they are built. A
 * value first becomes a sign, up to sixteen decimal digits and a power of ten; rounding, the plain
 * form and the template fields are then checked on top of that, so a failure in the early tests
 * can explain later ones. Tables of cases drive the tests, and the loops add the case to the
 * message because its cases share one assertion.
 */
#include "console/number_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace sprintova::console {
namespace {

// Expected texts write a blank as "␣" so that padding can be seen.
std::string Blanked(std::string text) {
  // The mark is longer than one byte, so its whole size is replaced. The search can resume at the
  // same index, where a blank now stands.
  const std::string mark = "␣";
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), " ");
  }
  return text;
}

// Gives exact control of the single: 0x3f800080 is 1 + 2^-16, which is 1.0000152587890625 with
// nothing after it.
float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

std::string Field(std::string_view fieldTemplate, float value) {
  const std::optional<std::string> text = FieldText(fieldTemplate, value);
  // A refusal is recorded without leaving the function, as ASSERT_TRUE cannot be used where a
  // value is returned. The fallback text then avoids reading an empty optional.
  EXPECT_TRUE(text.has_value()) << "template " << fieldTemplate << " refused";
  return text.value_or("<illegal>");
}

// --- The digit string ---------------------------------------------------

struct DigitCase {
  const char* name;
  float value;
  DigitString expected;
};

// With sixteen digits kept, the exponent is the leading digit's place minus 15: 0.0000001f starts
// at 10^-7 and gets -22. Shorter values move trailing zeros into the exponent, so 1200 is 12 with
// exponent 2.
TEST(DigitStringOf, TakesSixteenDigitsOfTheExactBinaryValue) {
  const std::vector<DigitCase> cases = {
      {"zero", 0.0f, {false, "0", 0}},
      {"negative zero has no sign", -0.0f, {false, "0", 0}},
      {"integer", 7.0f, {false, "7", 0}},
      {"trailing zeros dropped", 1200.0f, {false, "12", 2}},
      {"exact binary fraction", 0.125f, {false, "125", -3}},
      {"negative", -12.25f, {true, "1225", -2}},
      // The single nearest to 2.675 lies below it.
      {"below its decimal text", 2.675f, {false, "2674999952316284", -15}},
      // 1.00000001168609742...: the 17th digit 4 keeps the 16th.
      {"17th digit below 5", 0.0000001f, {false, "1000000011686097", -22}},
      // Exactly 1.0000152587890625: a 17th digit of 5 raises the 16th even
      // with nothing after it (half up, not to even).
      {"17th digit exactly 5", FromBits(0x3f800080), {false, "1000015258789063", -15}},
      {"largest single", std::numeric_limits<float>::max(), {false, "3402823466385289", 23}},
      {"smallest denormal", FromBits(0x00000001), {false, "1401298464324817", -60}},
      {"negative denormal", FromBits(0x80000001), {true, "1401298464324817", -60}},
  };
  for (const DigitCase& c : cases) {
    EXPECT_EQ(DigitStringOf(c.value), c.expected) << c.name;
  }
}

struct RoundCase {
  DigitString value;
  // How many leading digits to keep. Zero is legal and can still yield a digit through the carry:
  // 6E-3 becomes 1E-2.
  int count;
  DigitString expected;
};

// The exponent grows with the digits dropped, and zeros left by a carry are stripped: 1295E-3 to
// three digits goes from 129 to 130E-2 and ends as 13E-1. Rounding is one step; taking 12349
// through 1235 would give 124.
TEST(RoundDigits, RoundsHalfAwayFromZeroWithTheCarry) {
  const std::vector<RoundCase> cases = {
      {{false, "1234", -2}, 4, {false, "1234", -2}},  // short enough already
      {{false, "1234", -2}, 6, {false, "1234", -2}},
      {{false, "1234", -2}, 3, {false, "123", -1}},
      {{false, "1235", -2}, 3, {false, "124", -1}},
      {{true, "1235", -2}, 3, {true, "124", -1}},  // away from zero
      {{false, "12349", -3}, 3, {false, "123", -1}},  // only the first dropped digit counts
      {{false, "1295", -3}, 3, {false, "13", -1}},    // carry leaves a trailing zero
      {{false, "1995", -3}, 3, {false, "2", 0}},
      {{false, "9995", -3}, 3, {false, "1", 1}},  // every kept digit a 9
      {{false, "96", -2}, 1, {false, "1", 0}},
      {{false, "6", -3}, 0, {false, "1", -2}},   // 0.006 to two decimals is 0.01
      {{false, "51", -4}, 0, {false, "1", -2}},
      {{false, "49", -4}, 0, {false, "0", 0}},   // rounds to nothing
      {{true, "6", -3}, 0, {true, "1", -2}},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(RoundDigits(c.value, c.count), c.expected)
        << c.value.digits << "E" << c.value.exponent << " to " << c.count;
  }
}

// --- The plain form -----------------------------------------------------

struct PlainCase {
  float value;
  const char* expected;
};

// The fixed form needs at most seven integer digits and a last digit no more than seven places
// behind the point. 0.0000001 ends at place seven and stays fixed, 0.00000015 ends at place eight
// and becomes 1.5E-07. 10000000 has one significant digit but eight integer digits, hence 1E+07.
TEST(PlainForm, PrintsTheWorkedExamples) {
  const std::vector<PlainCase> cases = {
      {0.0f, "␣0␣"},
      {0.5f, "␣.5␣"},
      {1.85f, "␣1.85␣"},
      {7.0f, "␣7␣"},
      {-0.25f, "-.25␣"},
      {1.0f / 3.0f, "␣.3333333␣"},
      {2.0f / 3.0f, "␣.6666667␣"},
      {3.14159265f, "␣3.141593␣"},
      {1234567.0f, "␣1234567␣"},
      {12345678.0f, "␣1.234568E+07␣"},
      {10000000.0f, "␣1E+07␣"},
      {0.0000001f, "␣.0000001␣"},
      {0.00000015f, "␣1.5E-07␣"},
      {0.000012f, "␣.000012␣"},
      {0.00000125f, "␣1.25E-06␣"},
      {2.50f, "␣2.5␣"},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(PlainForm(c.value), Blanked(c.expected)) << "value " << c.value;
  }
}

// The form is chosen after rounding to seven digits. The exact digits of 0.1234567f run on past
// the seventh place and would otherwise force the exponent form.
TEST(PlainForm, ChoosesBetweenFixedAndExponentForm) {
  const std::vector<PlainCase> cases = {
      {-0.0f, "␣0␣"},
      {-1234567.0f, "-1234567␣"},
      {-12345678.0f, "-1.234568E+07␣"},
      {100.0f, "␣100␣"},
      {1000000.0f, "␣1000000␣"},
      {12.25f, "␣12.25␣"},
      // Seven digits with the last one 7 places after the point stay fixed.
      {0.1234567f, "␣.1234567␣"},
      {0.01234567f, "␣1.234567E-02␣"},
      // The 8th digit decides: 0.6666666865... and 2.6749999523...
      {2.675f, "␣2.675␣"},
      {123.4567891f, "␣123.4568␣"},
      // 1.99999988...: seven nines that carry into a new digit.
      {1.9999999f, "␣2␣"},
      {-1.9999999f, "-2␣"},
      {-0.00000015f, "-1.5E-07␣"},
      {std::numeric_limits<float>::max(), "␣3.402823E+38␣"},
      {-std::numeric_limits<float>::max(), "-3.402823E+38␣"},
      {std::numeric_limits<float>::min(), "␣1.175494E-38␣"},
      {FromBits(0x00000001), "␣1.401298E-45␣"},
      {FromBits(0x80000001), "-1.401298E-45␣"},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(PlainForm(c.value), Blanked(c.expected)) << "value " << c.value;
  }
}

// The printed exponent is the string's exponent plus the digit count less one: "15" with 99 gives
// 100.
TEST(PlainForm, WritesAThirdExponentDigitFromOneHundred) {
  // No single reaches it; the digit string alone can.
  EXPECT_EQ(PlainForm(DigitString{false, "15", 99}), " 1.5E+100 ");
  EXPECT_EQ(PlainForm(DigitString{true, "1", -100}), "-1E-100 ");
  EXPECT_EQ(PlainForm(DigitString{false, "1", 98}), " 1E+98 ");
}

// --- Template fields ----------------------------------------------------

struct TableRow {
  float value;
  const char* twoTwo;    // "##.##"
  const char* threeOne;  // "###.#"
  const char* oneTwo;    // "#.##"
  const char* twoOne;    // "##.#"
};

// The stored single decides, not the decimal text: 9.995f lies just below and gives 9.99, while
// 0.125 is an exact half and gives 0.13. A leading % marks a result wider than its template.
TEST(FieldText, PrintsTheTemplateTable) {
  const std::vector<TableRow> rows = {
      {0.0f, "␣0.00", "␣␣0.0", "0.00", "␣0.0"},
      {0.5f, "␣0.50", "␣␣0.5", "0.50", "␣0.5"},
      {0.006f, "␣0.01", "␣␣0.0", "0.01", "␣0.0"},
      {0.125f, "␣0.13", "␣␣0.1", "0.13", "␣0.1"},
      {1.234f, "␣1.23", "␣␣1.2", "1.23", "␣1.2"},
      {2.675f, "␣2.67", "␣␣2.7", "2.67", "␣2.7"},
      {9.995f, "␣9.99", "␣10.0", "9.99", "10.0"},
      {12.345f, "12.35", "␣12.3", "%12.35", "12.3"},
      {99.95f, "99.95", "␣99.9", "%99.95", "99.9"},
      {99.96f, "99.96", "100.0", "%99.96", "%100.0"},
      {123.4f, "%123.40", "123.4", "%123.40", "%123.4"},
      {-0.5f, "-0.50", "␣-0.5", "-.50", "-0.5"},
      {-1.5f, "-1.50", "␣-1.5", "%-1.50", "-1.5"},
      {1234567.0f, "%␣1.23E+06", "%1234567.0", "%0.12E+07", "%␣1.2E+06"},
  };
  for (const TableRow& row : rows) {
    EXPECT_EQ(Field("##.##", row.value), Blanked(row.twoTwo)) << "value " << row.value;
    EXPECT_EQ(Field("###.#", row.value), Blanked(row.threeOne)) << "value " << row.value;
    EXPECT_EQ(Field("#.##", row.value), Blanked(row.oneTwo)) << "value " << row.value;
    EXPECT_EQ(Field("##.#", row.value), Blanked(row.twoOne)) << "value " << row.value;
  }
}

struct FieldCase {
  const char* fieldTemplate;
  float value;
  const char* expected;
};

void ExpectFields(const std::vector<FieldCase>& cases) {
  for (const FieldCase& c : cases) {
    EXPECT_EQ(Field(c.fieldTemplate, c.value), Blanked(c.expected))
        << c.value << " in " << c.fieldTemplate;
  }
}

// The minus sign claims its position first and the zero takes what is left. In "#.##" 0.5 has room
// for the zero, but -0.5 spends that position on the sign. In ".##" even the sign has none, so %
// appears.
TEST(FieldText, PutsAZeroBeforeThePointOnlyWhereAPositionIsSpare) {
  ExpectFields({
      {"##.##", 0.5f, "␣0.50"},
      {"#.##", 0.5f, "0.50"},
      {"#.##", -0.5f, "-.50"},
      {"###.#", -0.5f, "␣-0.5"},  // the zero stands after the sign
      {".##", 0.5f, ".50"},       // no integer position at all
      {".##", -0.5f, "%-.50"},
      {"####", 0.4f, "␣␣␣0"},
      {"#.", 0.0f, "0."},
  });
}

TEST(FieldText, GivesANegativeValueOneMorePosition) {
  ExpectFields({
      {"##.#", -1.5f, "-1.5"},
      {"#.##", -1.5f, "%-1.50"},
      {"####.##", -12.25f, "␣-12.25"},
      {"##.#", -12.25f, "%-12.3"},  // rounded away from zero
      {"##", -2.5f, "-3"},
      {"#", -2.5f, "%-3"},
  });
}

// Width has to be judged after rounding: 9.996 has one integer digit and seems to fit "#.##", yet
// 10.00 needs two.
TEST(FieldText, OverflowsWhenTheRoundingCarriesIntoANewDigit) {
  ExpectFields({
      {"#.##", 9.996f, "%10.00"},
      {"##.#", 99.96f, "%100.0"},
      {"###.#", 99.96f, "100.0"},
      {"###", 999.5f, "%1000"},
      {"#.##", -9.996f, "%-10.00"},
  });
}

// Two decimals of 0.004 keep no digit, and the dropped 4 rounds to nothing; 0.0051 drops a 5 and
// rises to 0.01.
TEST(FieldText, PrintsAValueFarBelowTheLastPlaceAsZeros) {
  ExpectFields({
      {"#.##", 0.0004f, "0.00"},
      {"#.##", 0.004f, "0.00"},  // one place short: rounds to nothing
      {"#.##", 0.005f, "0.00"},  // the single lies below 0.005
      {"#.##", 0.0051f, "0.01"},
      {"##.##", 1e-20f, "␣0.00"},
      {"##.##", FromBits(0x00000001), "␣0.00"},
      {"#.##", 1.0004f, "1.00"},
      // A negative value that rounds to nothing keeps its sign position.
      {"#.##", -0.004f, "-.00"},
      {"##.##", -1e-20f, "-0.00"},
  });
}

// The digit string of negative zero has no sign, unlike that of -1e-20 above, so the leading zero
// finds room.
TEST(FieldText, PrintsNegativeZeroAsZero) {
  ExpectFields({
      {"##.##", -0.0f, "␣0.00"},
      {"#.##", -0.0f, "0.00"},
      {"###", -0.0f, "␣␣0"},
  });
}

// Extra positions are the integer digits and any minus sign, less the template's integer
// positions. Beyond four, the mantissa gets those positions less one kept for the sign: "###.#"
// shows 12345678 as 12.3E+06. "#.##" then has no integer digit left, so 1234567 becomes .12E+07,
// with a zero in the sign's place.
TEST(FieldText, SwitchesToTheExponentFormBeyondFourExtraPositions) {
  ExpectFields({
      {"#.##", 12345.0f, "%12345.00"},     // four more: still fixed
      {"#.##", 123456.0f, "%0.12E+06"},    // five more
      {"##.##", 123456.0f, "%123456.00"},  // four more
      {"##.##", 1234567.0f, "%␣1.23E+06"},
      {"###.#", 12345678.0f, "%␣12.3E+06"},
      {"####", 123456789.0f, "%␣123E+06"},
      {"#.##", -12345.0f, "%-.12E+05"},    // five more with the sign
      {"#.##", -1234.0f, "%-1234.00"},
      {"##.##", -1234567.0f, "%-1.23E+06"},
      {"#.##", -1234567.0f, "%-.12E+07"},
      // The mantissa carries into a new digit: the exponent follows.
      {"##.##", 9999999.0f, "%␣1.00E+07"},
      {"#.##", 9999999.0f, "%0.10E+08"},
      {"##.##", std::numeric_limits<float>::max(), "%␣3.40E+38"},
      {"#.##", std::numeric_limits<float>::max(), "%0.34E+39"},
      {"##.#", -std::numeric_limits<float>::max(), "%-3.4E+38"},
      {"##", 1.0e6f, "%␣1E+06"},
      {"##.", 1.0e6f, "%␣1.E+06"},
  });
}

// Places after the sixteenth significant digit are filled with zeros: 1.1f shows sixteen digits,
// then seven zeros.
TEST(FieldText, ShowsSixteenDigitsThroughAWideTemplate) {
  ExpectFields({
      // 1.100000023841857910...: the 17th digit raises the 16th.
      {"#.######################", 1.1f, "1.1000000238418580000000"},
      // Exactly 1.0000152587890625: half up at the 17th digit.
      {"#.###############", FromBits(0x3f800080), "1.000015258789063"},
      {"########################", 1234567.0f, "␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣1234567"},
      {"###", 12.5f, "␣13"},
  });
}

TEST(FieldText, RefusesIllegalTemplates) {
  const std::vector<const char*> illegal = {
      "",
      ".",
      "#.#.#",
      "#,###",
      "$##.##",
      " ##",
      "##.##-",
      "#########################",  // 25 positions
      "######################.##",  // 25 positions
  };
  for (const char* fieldTemplate : illegal) {
    // Calls FieldText directly, because Field reports a refusal as a failure.
    EXPECT_FALSE(FieldText(fieldTemplate, 1.0f).has_value()) << "template \"" << fieldTemplate << '"';
  }
  // The limit is 24 positions with the point counted, so both shapes must pass at exactly that
  // length.
  EXPECT_TRUE(FieldText("########################", 1.0f).has_value());
  EXPECT_TRUE(FieldText("#####################.##", 1.0f).has_value());
}

}  // namespace
}  // namespace sprintova::console
