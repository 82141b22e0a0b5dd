/*
 * Turns a laid-out picture into one SVG text and hands it to the caller's sink. Both entry points
 * compute the layout with the table's character widths, make a Drawing of it, and pass that to
 * Paint. Paint writes the document head, then visits the drawing's steps in order with a Writer,
 * whose overloads write one element or path per kind of step. All text goes through Put, which
 * picks an Append overload by the type of each part, so that type decides how a value is written.
 */
#include "plot/svg_painter.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plot/drawing.hpp"
#include "plot/fixed_text.hpp"

namespace sprintova::plot {

namespace {

// The fonts the layout's widths were taken from first, then those of about
// the same widths.
constexpr const char* kFonts = "DejaVu Sans, Verdana, sans-serif";

// The document as it is written. A picture is a few thousand appends, and
// in WebAssembly each of std::string's is a call into the C++ library,
// which is not optimised with the program; a vector's are inlined.
struct Document {
  std::vector<char> chars;

  Document& operator+=(std::string_view text) {
    chars.insert(chars.end(), text.begin(), text.end());
    return *this;
  }
  Document& operator+=(char c) {
    chars.push_back(c);
    return *this;
  }
};

// A coordinate to a hundredth of a pixel, without trailing zeros.
struct Number {
  // The wrapper matters: a bare double given to Put would convert to int and lose its fraction.
  double value;
};

void Append(Document& svg, std::string_view text) { svg += text; }

void Append(Document& svg, Number number) {
  FixedBuffer buffer;
  // Values that would round to zero become 0 first, so -0.004 is written "0" and not "-0".
  // Otherwise 12.50 becomes "12.5" and 3.00 becomes "3".
  std::string_view text =
      FixedInto(buffer, std::abs(number.value) < 0.005 ? 0.0 : number.value, 2);
  while (text.back() == '0') text.remove_suffix(1);  // the point stops it
  if (text.back() == '.') text.remove_suffix(1);
  svg += text;
}

void Append(Document& svg, int count) {
  // Room for any 32-bit int, at most 11 characters with its sign; to_chars adds no terminator, so
  // the length comes from its end pointer.
  char text[16];
  svg += std::string_view(text, static_cast<std::size_t>(
                                    std::to_chars(std::begin(text), std::end(text), count).ptr -
                                    text));
}

void Append(Document& svg, Colour c) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  svg += '#';
  for (const double part : {c.red, c.green, c.blue}) {
    // Parts run from 0 to 1: 0.5 gives 127.5, rounded to 128 and written "80". Only the low eight
    // bits are written, so a part above 1 would wrap to another shade.
    const auto byte = static_cast<unsigned>(std::lround(part * 255));
    svg += kHexDigits[byte >> 4 & 0xF];
    svg += kHexDigits[byte & 0xF];
  }
}

// The text between < > and & escaped.
struct Escaped {
  // Only a reference: the string must outlive the Put call. A plain string given to Put goes in
  // unescaped.
  const std::string& text;
};

void Append(Document& svg, Escaped escaped) {
  for (char c : escaped.text) {
    switch (c) {
      case '&':
        svg += "&amp;";
        break;
      case '<':
        svg += "&lt;";
        break;
      case '>':
        svg += "&gt;";
        break;
      case '"':
        svg += "&quot;";
        break;
      default:
        svg += c;
    }
  }
}

// Each part appended in turn, straight into the document.
template <class... Parts>
void Put(Document& svg, const Parts&... parts) {
  (Append(svg, parts), ...);
}

struct Writer {
  Document& svg;
  // The number of the last clip path written; it makes each id unique in the document, starting at
  // clip1.
  int clips = 0;

  void operator()(const Lines& lines) {
    if (lines.clip) {
      const Box& b = *lines.clip;
      // Counted before the id is written, so that the path below refers to the same number.
      ++clips;
      Put(svg, "<clipPath id=\"clip", clips, "\"><rect x=\"", Number{b.left}, "\" y=\"",
          Number{b.top}, "\" width=\"", Number{b.width}, "\" height=\"", Number{b.height},
          "\"/></clipPath>\n");
    }
    Put(svg, "<path fill=\"none\" stroke=\"", lines.colour, "\" stroke-width=\"",
        Number{lines.width}, "\"");
    if (lines.dashed)
      Put(svg, " stroke-dasharray=\"", Number{kDash[0]}, ",", Number{kDash[1]}, "\"");
    if (lines.clip) Put(svg, " clip-path=\"url(#clip", clips, ")\"");
    Put(svg, " d=\"");
    // All lines share one path, and each starts with its own M so that none is joined to the one
    // before: two lines may give "M0 0L10 0M0 5L10 5".
    for (const std::vector<Point>& line : lines.lines)
      for (std::size_t i = 0; i < line.size(); ++i)
        Put(svg, i == 0 ? "M" : "L", Number{line[i].x}, " ", Number{line[i].y});
    Put(svg, "\"/>\n");
  }

  void operator()(const Frame& frame) {
    const Box& b = frame.box;
    Put(svg, "<rect x=\"", Number{b.left}, "\" y=\"", Number{b.top}, "\" width=\"",
        Number{b.width}, "\" height=\"", Number{b.height}, "\" fill=\"none\" stroke=\"",
        frame.colour, "\" stroke-width=\"", Number{frame.width}, "\"/>\n");
  }

  void operator()(const Circle& circle) {
    Put(svg, "<circle cx=\"", Number{circle.centre.x}, "\" cy=\"", Number{circle.centre.y},
        "\" r=\"", Number{circle.radius}, "\" fill=\"");
    // SVG fills a shape black when no fill is given, so an open circle must say "none"; a missing
    // stroke already means no outline.
    if (circle.fill)
      Put(svg, *circle.fill);
    else
      Put(svg, "none");
    Put(svg, "\"");
    if (circle.outline)
      Put(svg, " stroke=\"", *circle.outline, "\" stroke-width=\"", Number{circle.width}, "\"");
    Put(svg, "/>\n");
  }

  void operator()(const Text& text) {
    if (text.text.empty()) return;
    Put(svg, "<text");
    // Turned text is moved to its point first and then rotated about it, so it reads upwards from
    // there.
    if (text.turned)
      Put(svg, " transform=\"translate(", Number{text.at.x}, " ", Number{text.at.y},
          ") rotate(-90)\"");
    else
      Put(svg, " x=\"", Number{text.at.x}, "\" y=\"", Number{text.at.y}, "\"");
    Put(svg, " font-size=\"", Number{text.style.size}, "\"");
    if (text.style.bold) Put(svg, " font-weight=\"bold\"");
    // Only exactly 0.5 and 1 are matched; any other value leaves SVG's default, text starting at
    // the point.
    if (text.align == 0.5) Put(svg, " text-anchor=\"middle\"");
    if (text.align == 1) Put(svg, " text-anchor=\"end\"");
    Put(svg, " fill=\"", text.colour, "\">", Escaped{text.text}, "</text>\n");
  }
};

process::Result<void> Paint(const Drawing& drawing, PictureFormat format, const ByteSink& sink) {
  // Refused before the sink is called, so no bytes are written for another format.
  if (format != PictureFormat::Svg) return process::Failure{"only SVG pictures can be drawn here"};
  const Number width{drawing.width}, height{drawing.height};
  Document svg;
  svg.chars.reserve(1 << 16);
  Put(svg,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"",
      width, "px\" height=\"", height, "px\" viewBox=\"0 0 ", width, " ", height,
      "\" font-family=\"", kFonts, "\">\n");
  Put(svg, "<rect width=\"", width, "\" height=\"", height, "\" fill=\"", drawing.background,
      "\"/>\n");
  Writer writer{svg};
  // The order of steps is the stacking order: later elements cover earlier ones, and the
  // background lies beneath them all.
  for (const Step& step : drawing.steps) std::visit(writer, step);
  Put(svg, "</svg>\n");
  // The sink is called once, with the complete document.
  if (!sink(std::string_view(svg.chars.data(), svg.chars.size()))) return process::Failure{"the picture could not be written"};
  return {};
}

}  // namespace

process::Result<void> SvgPainter::PaintRun(const RunPicture& picture, PictureFormat format,
                                           const ByteSink& sink) const {
  // The document and its writer are local to each call, so concurrent calls share no clip numbers
  // or text.
  return Paint(DrawingOf(LayOut(picture, TableAdvance)), format, sink);
}

process::Result<void> SvgPainter::PaintSummary(const SummaryPicture& picture, PictureFormat format,
                                               const ByteSink& sink) const {
  return Paint(DrawingOf(LayOutSummary(picture, TableAdvance)), format, sink);
}

}  // namespace sprintova::plot
