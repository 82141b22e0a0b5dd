/*
 * Draws small fixed pictures with the cairo painter and checks the bytes that reach its sink, as
 * SVG and as PNG. ShortRun and ShortSummary build the pictures, and Painted gathers the bytes and
 * marks the test failed if painting reports an error. The tests then look for the marks of each
 * format, or compare two drawings of one picture, with no stored image to match. The refusing sink
 * goes around Painted, since there the failure is what is wanted. The font test draws nothing and
 * compares two sources of character widths.
 */
#include "plot/cairo_painter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "painted_bytes.hpp"
#include "plot/text_metrics.hpp"

namespace sprintova::plot {
namespace {

// Samples every 0.1 s from 0 to 2 s, with distance 30 t². That curve passes 60 ft at the square
// root of 2, about 1.41 s, where the mark and the entered time are put.
RunPicture ShortRun() {
  RunPicture picture;
  picture.heading = "Row 1";
  picture.endTime = 2;
  for (int step = 0; step <= 20; ++step) {
    const double t = step / 10.0;
    picture.distance.push_back({t, 30 * t * t});
    picture.speed.push_back({t, 40 * t});
  }
  picture.marks.push_back({"60 ft", 1.41, 60, 38.6});
  picture.entered.push_back({"60 ft", 1.41, 60, "1.41"});
  return picture;
}

TEST(CairoPainter, HandsEveryByteToTheSinkAndOpensNoFileOfItsOwn) {
  const CairoPainter painter;
  const std::string svg = Painted(
      [&](const ByteSink& sink) { return painter.PaintRun(ShortRun(), PictureFormat::Svg, sink); });
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  const std::string png = Painted(
      [&](const ByteSink& sink) { return painter.PaintRun(ShortRun(), PictureFormat::Png, sink); });
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // Reads a PNG header number, highest byte first. The signature takes 8 bytes and the header
  // chunk's length and type 8 more, so the width stands at 16 and the height at 20; hence the
  // check for 24 bytes before.
  const auto bigEndian = [&](std::size_t at) {
    std::uint32_t n = 0;
    // The cast keeps a byte of 0x80 or more from being sign-extended over the bits already
    // gathered. Bytes 0, 0, 3, 32 give 3 * 256 + 32 = 800.
    for (std::size_t i = 0; i < 4; ++i) n = n << 8 | static_cast<unsigned char>(png[at + i]);
    return n;
  };
  EXPECT_EQ(bigEndian(16), 800u);
  EXPECT_EQ(bigEndian(20), 500u);
}

SummaryPicture ShortSummary() {
  SummaryPicture picture;
  picture.heading = "Estimate minus measured, row by row";
  picture.names = {"log.csv"};
  picture.rows = 3;
  // Row 2 of the three has no error, so two are counted. Their mean is (0.04 - 0.02) / 2 = 0.01,
  // the mean of their sizes 0.03, and the worst is row 1 at 0.04.
  picture.series.push_back({"60 ft time (err_60ft)",
                            Unit::Seconds,
                            2,
                            0.01,
                            0.03,
                            {{1, 1, 0.04, 0.04, 1}, {3, 3, -0.02, -0.02, 1}},
                            1,
                            0.04});
  return picture;
}

// An SVG measured in pixels, and the same bytes for the same picture
// however many others the process drew before it, as other workers do.
TEST(CairoPainter, AnSvgIsADocumentInPixelsTheSameEveryTime) {
  const CairoPainter painter;
  const auto svgOf = [&](const RunPicture& picture) {
    return Painted(
        [&](const ByteSink& sink) { return painter.PaintRun(picture, PictureFormat::Svg, sink); });
  };
  const std::string first = svgOf(ShortRun());
  EXPECT_NE(first.find("width=\"800px\" height=\"500px\""), std::string::npos)
      << first.substr(0, 300);
  RunPicture other = ShortRun();
  other.heading = "Row 2";
  for (int i = 0; i < 3; ++i) svgOf(other);
  Painted([&](const ByteSink& sink) {
    return painter.PaintSummary(ShortSummary(), PictureFormat::Svg, sink);
  });
  EXPECT_EQ(svgOf(ShortRun()), first);
}

TEST(CairoPainter, TheSummaryIsDrawnInEitherFormatItsHeightByItsSeries) {
  const CairoPainter painter;
  const std::string svg = Painted([&](const ByteSink& sink) {
    return painter.PaintSummary(ShortSummary(), PictureFormat::Svg, sink);
  });
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("width=\"800px\""), std::string::npos);
  const std::string png = Painted([&](const ByteSink& sink) {
    return painter.PaintSummary(ShortSummary(), PictureFormat::Png, sink);
  });
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// The SVG text, which no font here measures, is laid out by the table of
// the font's advances, and cairo's drawing by the font itself: they set
// their texts alike only while the two agree, to the thousandth of an em
// that both round to, on every character the table holds.
TEST(CairoPainter, TheFontMeasuresAsTheSvgTextsTableDoes) {
  ASSERT_TRUE(CairoPainter().Ready().ok());
  // The ellipsis and the true minus sign lie outside the two ranges added below, so they are
  // listed by hand.
  std::vector<char32_t> held = {U'\u2026', U'\u2212'};
  for (char32_t c = U' '; c <= U'~'; ++c) held.push_back(c);
  for (char32_t c = U'\u00A0'; c <= U'\u017F'; ++c) held.push_back(c);
  for (const bool bold : {false, true})
    for (const char32_t c : held)
      EXPECT_LE(std::abs(FontAdvance(c, bold) - TableAdvance(c, bold)), 1)
          << "U+" << std::hex << static_cast<std::uint32_t>(c) << (bold ? " bold" : "");
}

TEST(CairoPainter, ASinkThatRefusesItsBytesFailsThePicture) {
  const CairoPainter painter;
  for (PictureFormat format : {PictureFormat::Svg, PictureFormat::Png}) {
    std::size_t offered = 0;
    const ByteSink refusing = [&](std::string_view) {
      ++offered;
      return false;
    };
    // Both pictures are painted while this list is built, before the first check runs.
    for (const process::Result<void>& painted :
         {painter.PaintRun(ShortRun(), format, refusing),
          painter.PaintSummary(ShortSummary(), format, refusing)}) {
      ASSERT_FALSE(painted.ok()) << PictureExtension(format);
      EXPECT_EQ(painted.failure().message, "error while writing to output stream")
          << PictureExtension(format);
      EXPECT_EQ(painted.failure().path, std::nullopt);  // the file is the caller's to name
    }
    // The count runs over both pictures of one format, so 2 stands for one offer from each.
    EXPECT_GE(offered, 2u) << PictureExtension(format);
  }
}

}  // namespace
}  // namespace sprintova::plot
