#pragma once
// A number with a fixed count of decimals, as printf's "%.*f" writes it:
// the exact binary value rounded to nearest, ties to even, "-" before a
// negative one (even where it rounds to 0). Worked out on integers, since
// printf's own way goes through long doubles, which WebAssembly makes in
// software, at a cost a picture's hundreds of numbers feel.

#include <string>

namespace sprintova::plot {

std::string FixedText(double value, int decimals);

// The same text appended to `out`.
void AppendFixed(std::string& out, double value, int decimals);

}  // namespace sprintova::plot
