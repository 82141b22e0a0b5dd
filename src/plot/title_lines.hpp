#pragma once
// A picture's title, which always fits the page: on one line when it can;
// else the heading, which is never cut, on the first line and the names on
// a second, each name cut in turn, the longest first, and at last the
// names that still find no room left out.

#include <string>
#include <string_view>
#include <vector>

#include "plot/text_metrics.hpp"

namespace sprintova::plot {

struct TextLine {
  std::string text;
  double centre = 0, baseline = 0;  // the text is centred on `centre`
  TextStyle style;
  double width = 0;  // what the text takes, at most the page's width less its margins
};

struct Title {
  std::vector<TextLine> lines;
  double bottom = 0;  // where what follows the title may begin
};

// The title of a page `pageWidth` wide, its texts as wide as `advances`
// make them.
Title FitTitle(std::string_view heading, const std::vector<std::string>& names, double pageWidth,
               Advances advances);

}  // namespace sprintova::plot
