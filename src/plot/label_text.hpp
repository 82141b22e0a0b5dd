#pragma once
// The numbers a picture writes beside its symbols, each kind one way: times
// to the thousandth ("1.848 s"), as a slip prints them, speeds to the tenth
// ("218.4 mph"), and errors with their sign ("+10.5 mph", "\u22120.022 s",
// a true minus sign, which the axes' ticks write too).

#include <string>
#include <string_view>

namespace sprintova::plot {

enum class Unit { Seconds, Mph };

// The unit's name after a number: "s", "mph".
const char* UnitName(Unit unit);

// The decimals a value of the unit is written with: 3 for seconds (as a
// slip prints times), 1 for mph.
int Decimals(Unit unit);

// "1.848 s", "218.4 mph".
std::string ValueText(double value, Unit unit);

// "+10.5 mph", "\u22120.022 s"; no sign where the value rounds to 0.
std::string SignedText(double value, Unit unit);

// `value` with `decimals` decimals, a true minus sign before it when it is
// below 0 and `plus` when above, and no sign where it rounds to 0:
// "\u22120.05", "0.00", "+10.5" with a `plus` of "+".
std::string SignedNumber(double value, int decimals, std::string_view plus);

}  // namespace sprintova::plot
