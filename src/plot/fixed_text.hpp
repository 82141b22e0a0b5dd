#pragma once
// A number with a fixed count of decimals, as printf's "%.*f" writes it:
// the exact binary value rounded to nearest, ties to even, "-" before a
// negative one (even where it rounds to 0). Worked out on integers, since
// printf's own way goes through long doubles, which WebAssembly makes in
// software, at a cost a picture's hundreds of numbers feel.

#include <string>
#include <string_view>

namespace sprintova::plot {

std::string FixedText(double value, int decimals);

// The same text appended to `out`.
void AppendFixed(std::string& out, double value, int decimals);

// The same text written into `buffer`, which it then views.
struct FixedBuffer {
  char text[400];  // the longest double with 3 decimals has 309 digits before them
};
std::string_view FixedInto(FixedBuffer& buffer, double value, int decimals);

}  // namespace sprintova::plot
