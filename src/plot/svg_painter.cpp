#include "plot/svg_painter.hpp"

#include <cmath>
#include <variant>

#include "plot/drawing.hpp"
#include "plot/fixed_text.hpp"

namespace sprintova::plot {

namespace {

// The fonts the layout's widths were taken from first, then those of about
// the same widths.
constexpr const char* kFonts = "DejaVu Sans, Verdana, sans-serif";

// A coordinate to a hundredth of a pixel, without trailing zeros.
std::string Number(double value) {
  std::string out = FixedText(std::abs(value) < 0.005 ? 0.0 : value, 2);
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

std::string Rgb(Colour c) {
  constexpr const char* kHexDigits = "0123456789abcdef";
  std::string text = "#";
  for (const double part : {c.red, c.green, c.blue}) {
    const auto byte = static_cast<unsigned>(std::lround(part * 255));
    text += kHexDigits[byte >> 4 & 0xF];
    text += kHexDigits[byte & 0xF];
  }
  return text;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

struct Writer {
  std::string& svg;
  int clips = 0;

  void operator()(const Lines& lines) {
    std::string d;
    for (const std::vector<Point>& line : lines.lines)
      for (std::size_t i = 0; i < line.size(); ++i)
        d += (i == 0 ? "M" : "L") + Number(line[i].x) + " " + Number(line[i].y);
    if (lines.clip) {
      const Box& b = *lines.clip;
      ++clips;
      svg += "<clipPath id=\"clip" + std::to_string(clips) + "\"><rect x=\"" + Number(b.left) +
             "\" y=\"" + Number(b.top) + "\" width=\"" + Number(b.width) + "\" height=\"" +
             Number(b.height) + "\"/></clipPath>\n";
    }
    svg += "<path fill=\"none\" stroke=\"" + Rgb(lines.colour) + "\" stroke-width=\"" +
           Number(lines.width) + "\"";
    if (lines.dashed)
      svg += " stroke-dasharray=\"" + Number(kDash[0]) + "," + Number(kDash[1]) + "\"";
    if (lines.clip) svg += " clip-path=\"url(#clip" + std::to_string(clips) + ")\"";
    svg += " d=\"" + d + "\"/>\n";
  }

  void operator()(const Frame& frame) {
    const Box& b = frame.box;
    svg += "<rect x=\"" + Number(b.left) + "\" y=\"" + Number(b.top) + "\" width=\"" +
           Number(b.width) + "\" height=\"" + Number(b.height) + "\" fill=\"none\" stroke=\"" +
           Rgb(frame.colour) + "\" stroke-width=\"" + Number(frame.width) + "\"/>\n";
  }

  void operator()(const Circle& circle) {
    svg += "<circle cx=\"" + Number(circle.centre.x) + "\" cy=\"" + Number(circle.centre.y) +
           "\" r=\"" + Number(circle.radius) + "\" fill=\"" +
           (circle.fill ? Rgb(*circle.fill) : std::string("none")) + "\"";
    if (circle.outline)
      svg +=
          " stroke=\"" + Rgb(*circle.outline) + "\" stroke-width=\"" + Number(circle.width) + "\"";
    svg += "/>\n";
  }

  void operator()(const Text& text) {
    if (text.text.empty()) return;
    svg += "<text";
    if (text.turned)
      svg += " transform=\"translate(" + Number(text.at.x) + " " + Number(text.at.y) +
             ") rotate(-90)\"";
    else
      svg += " x=\"" + Number(text.at.x) + "\" y=\"" + Number(text.at.y) + "\"";
    svg += " font-size=\"" + Number(text.style.size) + "\"";
    if (text.style.bold) svg += " font-weight=\"bold\"";
    if (text.align == 0.5) svg += " text-anchor=\"middle\"";
    if (text.align == 1) svg += " text-anchor=\"end\"";
    svg += " fill=\"" + Rgb(text.colour) + "\">" + Escaped(text.text) + "</text>\n";
  }
};

process::Result<void> Paint(const Drawing& drawing, PictureFormat format, const ByteSink& sink) {
  if (format != PictureFormat::Svg) return process::Failure{"only SVG pictures can be drawn here"};
  const std::string width = Number(drawing.width), height = Number(drawing.height);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      width + "px\" height=\"" + height + "px\" viewBox=\"0 0 " + width + " " + height +
      "\" font-family=\"" + kFonts + "\">\n";
  svg += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
         Rgb(drawing.background) + "\"/>\n";
  Writer writer{svg};
  for (const Step& step : drawing.steps) std::visit(writer, step);
  svg += "</svg>\n";
  if (!sink(svg)) return process::Failure{"the picture could not be written"};
  return {};
}

}  // namespace

process::Result<void> SvgPainter::PaintRun(const RunPicture& picture, PictureFormat format,
                                           const ByteSink& sink) const {
  return Paint(DrawingOf(LayOut(picture, TableAdvance)), format, sink);
}

process::Result<void> SvgPainter::PaintSummary(const SummaryPicture& picture, PictureFormat format,
                                               const ByteSink& sink) const {
  return Paint(DrawingOf(LayOutSummary(picture, TableAdvance)), format, sink);
}

}  // namespace sprintova::plot
