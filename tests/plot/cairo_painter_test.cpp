#include "plot/cairo_painter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace sprintova::plot {
namespace {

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
  std::string svg, png;
  const CairoPainter painter;
  EXPECT_EQ(painter.PaintRun(ShortRun(), PictureFormat::Svg,
                             [&](std::string_view bytes) {
                               svg += bytes;
                               return true;
                             }),
            std::nullopt);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(painter.PaintRun(ShortRun(), PictureFormat::Png,
                             [&](std::string_view bytes) {
                               png += bytes;
                               return true;
                             }),
            std::nullopt);
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  const auto bigEndian = [&](std::size_t at) {
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4; ++i) n = n << 8 | static_cast<unsigned char>(png[at + i]);
    return n;
  };
  EXPECT_EQ(bigEndian(16), 800u);
  EXPECT_EQ(bigEndian(20), 500u);
}

TEST(CairoPainter, ASinkThatRefusesItsBytesFailsThePicture) {
  for (PictureFormat format : {PictureFormat::Svg, PictureFormat::Png}) {
    std::size_t offered = 0;
    const std::optional<std::string> failure =
        CairoPainter().PaintRun(ShortRun(), format, [&](std::string_view) {
          ++offered;
          return false;
        });
    EXPECT_TRUE(failure) << PictureExtension(format);
    EXPECT_GT(offered, 0u) << PictureExtension(format);
  }
}

}  // namespace
}  // namespace sprintova::plot
