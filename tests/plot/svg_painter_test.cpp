/*
 * Holds the SVG painter to cairo's drawing of the same pictures. RunOf and Summary build the
 * pictures, both painters draw each one, and CairoTexts and SvgTexts reduce the two kinds of SVG
 * to one list of Placed, which are then compared entry by entry. Since texts are matched by their
 * place in the list, both painters must write them in the same order. A second test checks the
 * document itself, its escaping, and the two ways painting can fail.
 */
#include "plot/svg_painter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "painted_bytes.hpp"
#include "plot/cairo_painter.hpp"
#include "plot/text_metrics.hpp"

namespace sprintova::plot {
namespace {

// Where a text begins on the page (the left end of its baseline, or for a
// turned text its lower end), and how many characters it has.
struct Placed {
  double x, y;
  // Cairo's SVG refers to glyphs and does not hold the characters, so their number is what can be
  // compared.
  std::size_t characters;
};

// The number in `name="..."` of `element`, else `otherwise`.
double Attribute(const std::string& element, const std::string& name, double otherwise) {
  // The leading space keeps a short name such as x from matching the end of a longer attribute's
  // name.
  const std::size_t at = element.find(" " + name + "=\"");
  // The 3 passes over the space, the equals sign and the opening quote; stod then stops by itself
  // at the closing quote.
  return at == std::string::npos ? otherwise : std::stod(element.substr(at + name.size() + 3));
}

// The texts of cairo's SVG: each a group of glyphs, the first glyph at
// the text's beginning.
std::vector<Placed> CairoTexts(const std::string& svg) {
  std::vector<Placed> texts;
  const std::string group = "<g style=\"fill:rgb(", glyph = "  <use xlink:href=\"#glyph";
  for (std::size_t at = svg.find(group); at != std::string::npos; at = svg.find(group, at + 1)) {
    const std::size_t end = svg.find("</g>", at);
    std::size_t use = svg.find('\n', at) + 1;
    // A filled group that does not open with a glyph is no text and is passed over.
    if (svg.compare(use, glyph.size(), glyph) != 0) continue;
    const std::string first = svg.substr(use, svg.find('\n', use) - use);
    std::size_t count = 0;
    // Counts lines up to the end of the group, which relies on cairo writing one glyph to a line.
    for (std::size_t u = use; u < end; u = svg.find('\n', u) + 1) ++count;
    texts.push_back({Attribute(first, "x", 0), Attribute(first, "y", 0), count});
  }
  return texts;
}

// The texts of the SVG painter's own output, where each begins by the
// layout's widths.
std::vector<Placed> SvgTexts(const std::string& svg) {
  std::vector<Placed> texts;
  for (std::size_t at = svg.find("<text"); at != std::string::npos;
       at = svg.find("<text", at + 1)) {
    const std::size_t close = svg.find('>', at), end = svg.find("</text>", close);
    // Starts right after "<text", so the space before the first attribute is kept, as Attribute
    // needs it.
    const std::string element = svg.substr(at + 5, close - at - 5);
    std::string content = svg.substr(close + 1, end - close - 1);
    // Escapes are turned back before measuring; otherwise "&amp;" would count as five characters
    // and come out too wide.
    for (const auto& [entity, c] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}})
      for (std::size_t e; (e = content.find(entity)) != std::string::npos;)
        content.replace(e, std::string_view(entity).size(), c);
    const TextStyle style{Attribute(element, "font-size", 0),
                          element.find("font-weight=\"bold\"") != std::string::npos};
    // The part of the width that lies before the anchor. A text 40 wide that is anchored at its
    // end at x = 100 begins at 100 - 1 * 40 = 60.
    const double align = element.find("\"middle\"") != std::string::npos ? 0.5
                         : element.find("\"end\"") != std::string::npos  ? 1
                                                                         : 0;
    const double width = TextWidth(content, style, TableAdvance);
    // A turned text has its place in translate(x y) and runs up the page, so its beginning lies
    // below the anchor, at a greater y.
    if (const std::size_t turned = element.find("translate("); turned != std::string::npos) {
      std::size_t used = 0;
      const double x = std::stod(element.substr(turned + 10), &used);
      // Goes on where the first number ended. stod skips blanks but not a comma, so the two
      // numbers must be parted by a blank.
      const double y = std::stod(element.substr(turned + 10 + used));
      texts.push_back({x, y + align * width, CharacterCount(content)});
    } else {
      texts.push_back({Attribute(element, "x", 0) - align * width, Attribute(element, "y", 0),
                       CharacterCount(content)});
    }
  }
  return texts;
}

// A run of the model's shape: distance growing as a power of time.
RunPicture RunOf(std::string heading, std::vector<std::string> names, double endTime, double power,
                 bool measured) {
  RunPicture picture;
  picture.heading = std::move(heading);
  picture.names = std::move(names);
  picture.endTime = endTime;
  // Chosen so that the run reaches 1320 ft exactly at endTime. With 10 s and power 1.6 it is 1320
  // / 39.81, about 33.16.
  const double scale = 1320 / std::pow(endTime, power);
  for (int step = 0; step <= 100; ++step) {
    const double t = endTime * step / 100;
    picture.distance.push_back({t, scale * std::pow(t, power)});
    // The speed is the derivative of the distance, in ft/s, times 3600 / 5280 = 0.6818 for mph.
    // The separate case at 0 keeps it finite even for a power below 1.
    picture.speed.push_back({t, t == 0 ? 0 : power * scale * std::pow(t, power - 1) * 0.6818});
  }
  const struct {
    std::string_view name;
    double feet;
  } marks[] = {
      {"60 ft", 60}, {"330 ft", 330}, {"1/8 mile", 660}, {"1000 ft", 1000}, {"1/4 mile", 1320}};
  for (const auto& mark : marks) {
    // The distance formula solved for time: with scale 33.16 and power 1.6, 60 ft comes at about
    // 1.449 s.
    const double t = std::pow(mark.feet / scale, 1 / power);
    picture.marks.push_back(
        {mark.name, t, mark.feet, power * scale * std::pow(t, power - 1) * 0.6818});
    // The 60 ft and 1/4 mile times count as entered, so only the three marks between them can get
    // a measured value.
    if (mark.feet == 60 || mark.feet == 1320) {
      char text[16];
      std::snprintf(text, sizeof text, "%.3f", t);
      picture.entered.push_back({mark.name, t, mark.feet, text});
    } else if (measured) {
      // Measured 1% later than the model, so estimate minus measured is t - 1.01 t = -0.01 t.
      picture.measuredDistance.push_back({t * 1.01, mark.feet, -0.01 * t});
    }
  }
  // Needs the marks filled, with the 1/4 mile last: the measured speed is 2 mph above the model's
  // there, an error of -2.
  if (measured) picture.measuredSpeed.push_back({endTime, picture.marks.back().mph + 2, -2});
  return picture;
}

// `series` may be at most 3, the number of names below; the third is in mph, so a full summary
// mixes units.
SummaryPicture Summary(std::size_t series) {
  SummaryPicture picture;
  picture.heading = "Estimate minus measured, row by row";
  picture.names = {"a season at York & Santa Pod.csv"};
  picture.rows = 40;
  const char* names[] = {"60 ft time (err_60ft)", "1/8 mile time (err_660ft)",
                         "1/4 mile trap speed (err_1320mph)"};
  for (std::size_t s = 0; s < series; ++s) {
    ErrorSeries one{names[s], s == 2 ? Unit::Mph : Unit::Seconds, 40, 0.01, 0.03, {}, 7, 0.09};
    for (double row = 1; row <= 40; row += 3)
      one.ranges.push_back({row, row + 2, -0.02 * std::sin(row), 0.05 * std::cos(row), 3});
    picture.series.push_back(one);
  }
  return picture;
}

// The SVG painter sets every text where cairo does, to within a pixel, on
// pictures with crowded labels, long titles cut onto two lines, measured
// values, and summaries of one to three panels.
TEST(SvgPainter, SetsEveryTextWhereCairoDoes) {
  const CairoPainter cairo;
  const SvgPainter own;
  const std::string longName(90, 'W');
  const RunPicture runs[] = {
      RunOf("Row 1: 60 ft 1.5 s, 1/4 mile 10 s", {}, 10, 1.6, false),
      RunOf("Row 2: 60 ft 0.98 s, 1/4 mile 6.6 s", {"2006", "Pro Stock"}, 6.6, 1.5, true),
      RunOf("Row 3: 60 ft 2.1 s, 1/4 mile 14.2 s", {longName, "Santa Pod", "lane 2 <left>"}, 14.2,
            1.7, true),
      RunOf("Row 40: 1/8 mile 4.3 s, 1/4 mile 6.7 s", {"a", "b", "c", "d"}, 6.7, 1.45, true),
  };
  // Cairo's SVG first, the SVG painter's second; each has its own reader below, so the order
  // matters.
  std::vector<std::pair<std::string, std::string>> pictures;
  for (const RunPicture& run : runs)
    pictures.emplace_back(
        Painted([&](const ByteSink& s) { return cairo.PaintRun(run, PictureFormat::Svg, s); }),
        Painted([&](const ByteSink& s) { return own.PaintRun(run, PictureFormat::Svg, s); }));
  for (std::size_t series = 1; series <= 3; ++series)
    pictures.emplace_back(Painted([&](const ByteSink& s) {
                            return cairo.PaintSummary(Summary(series), PictureFormat::Svg, s);
                          }),
                          Painted([&](const ByteSink& s) {
                            return own.PaintSummary(Summary(series), PictureFormat::Svg, s);
                          }));
  for (std::size_t p = 0; p < pictures.size(); ++p) {
    const std::vector<Placed> expected = CairoTexts(pictures[p].first);
    const std::vector<Placed> got = SvgTexts(pictures[p].second);
    // Stops here if the counts differ, since the loop below uses one index for both lists.
    ASSERT_EQ(got.size(), expected.size()) << "picture " << p;
    // Keeps the comparison from passing on nearly empty lists, should the readers no longer find
    // the texts.
    ASSERT_GT(got.size(), 10u) << "picture " << p;
    for (std::size_t t = 0; t < got.size(); ++t) {
      EXPECT_EQ(got[t].characters, expected[t].characters) << "picture " << p << " text " << t;
      EXPECT_NEAR(got[t].x, expected[t].x, 1) << "picture " << p << " text " << t;
      EXPECT_NEAR(got[t].y, expected[t].y, 1) << "picture " << p << " text " << t;
    }
  }
}

TEST(SvgPainter, WritesAWholeDocumentOfTextAndOffersNoPng) {
  const SvgPainter own;
  RunPicture run = RunOf("Row 1 & <all>", {"\"quoted\""}, 10, 1.6, true);
  const std::string svg =
      Painted([&](const ByteSink& s) { return own.PaintRun(run, PictureFormat::Svg, s); });
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("width=\"800px\" height=\"500px\" viewBox=\"0 0 800 500\""),
            std::string::npos);
  EXPECT_NE(svg.find("Row 1 &amp; &lt;all&gt;"), std::string::npos);
  EXPECT_NE(svg.find("&quot;quoted&quot;"), std::string::npos);
  EXPECT_EQ(svg.find("<all>"), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  // The sink sets this when it is called at all, so it shows that PNG is turned down before any
  // byte is offered.
  bool offered = false;
  const process::Result<void> png =
      own.PaintRun(run, PictureFormat::Png, [&](std::string_view) { return offered = true; });
  ASSERT_FALSE(png.ok());
  EXPECT_EQ(png.failure().message, "only SVG pictures can be drawn here");
  EXPECT_FALSE(offered);
  // Here the format is accepted and the sink refuses, which must give a different message from the
  // one for PNG.
  const process::Result<void> refused =
      own.PaintSummary(Summary(1), PictureFormat::Svg, [](std::string_view) { return false; });
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.failure().message, "the picture could not be written");
}

}  // namespace
}  // namespace sprintova::plot
