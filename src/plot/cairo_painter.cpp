#include "plot/cairo_painter.hpp"

#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "plot/page_layout.hpp"
#include "plot/summary_layout.hpp"

namespace sprintova::plot {

namespace {

struct Colour {
  double red, green, blue;
};

// Told apart in greyscale too: the distance curve dark and solid, the speed
// curve light and dashed, the measured values by their shape.
constexpr Colour kInk{0.1, 0.1, 0.1};
constexpr Colour kGrid{0.87, 0.87, 0.87};
constexpr Colour kDistance{0.11, 0.23, 0.55};
constexpr Colour kSpeed{0.90, 0.53, 0.16};
constexpr Colour kMeasured{0.70, 0.09, 0.17};
constexpr double kDash[] = {7, 4};
constexpr const char* kFont = "sans-serif";
constexpr double kTurn = 6.283185307179586;
// How much wider than the layout reckoned a text may be before it is
// narrowed: the advances of the layout's table are rounded to a thousandth
// of an em.
constexpr double kWidthSlack = 0.5;
// A narrowed text is narrowed in steps of this fraction of its width, so
// that the narrowings, each a scaled font of its own, are few.
constexpr double kNarrowingSteps = 64;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void Use(cairo_t* cr, Colour colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// cairo shares one scaled font among all the contexts that draw with the
// same face, size and transformation, on every thread. When its last
// reference goes on one thread while another takes it up again from
// cairo's cache, cairo (1.16) fails an assertion and the process aborts. So
// each scaled font that a picture draws with keeps one reference for the
// life of the process, and its count never falls to none. The fonts are
// few: the text styles, upright and turned, and the narrowings, which come
// in steps (kNarrowingSteps).
void KeepForTheProcess(cairo_scaled_font_t* font) {
  thread_local std::unordered_set<cairo_scaled_font_t*> keptHere;
  if (keptHere.contains(font)) return;
  static std::mutex guard;
  static auto* const kept = new std::unordered_set<cairo_scaled_font_t*>;  // never freed
  {
    const std::lock_guard lock(guard);
    if (kept->insert(font).second) cairo_scaled_font_reference(font);
  }
  keptHere.insert(font);
}

// `text` with its left end at `x` (or its middle, or its right end, for an
// `align` of 0.5 or 1) on the baseline `y`; narrowed to `most` pixels when
// the font at hand is wider than the layout reckoned.
void Text(cairo_t* cr, double x, double y, const std::string& text, TextStyle style,
          double align = 0, double most = 0) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.size);
  KeepForTheProcess(cairo_get_scaled_font(cr));
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  const double width = extents.x_advance;
  const double squeeze =
      most > 0 && width > most + kWidthSlack
          ? std::floor(most / width * kNarrowingSteps) / kNarrowingSteps
          : 1;
  cairo_save(cr);
  cairo_translate(cr, x - align * width * squeeze, y);
  cairo_scale(cr, squeeze, 1);
  KeepForTheProcess(cairo_get_scaled_font(cr));
  cairo_move_to(cr, 0, 0);
  cairo_show_text(cr, text.c_str());
  cairo_new_path(cr);
  cairo_restore(cr);
}

void Text(cairo_t* cr, const Label& label) {
  Text(cr, label.box.left, label.box.top + TextAscent(label.style), label.text, label.style, 0,
       label.box.width);
}

void Text(cairo_t* cr, const TextLine& line) {
  Text(cr, line.centre, line.baseline, line.text, line.style, 0.5, line.width);
}

// A panel's grid, frame and tick labels: `across` along the bottom (its
// labels and `acrossTitle` only when `labelled`), `up` at the left with
// `upTitle` turned beside it.
template <class PanelType>
void DrawAxes(cairo_t* cr, const PanelType& panel, const Axis& across, const Axis& up,
              const std::string& upTitle, bool labelled, const char* acrossTitle) {
  const Box& b = panel.box;
  cairo_set_line_width(cr, 1);
  Use(cr, kGrid);
  for (double v : up.ticks) {
    cairo_move_to(cr, b.left, panel.Y(v));
    cairo_line_to(cr, b.right(), panel.Y(v));
  }
  for (double t : across.ticks) {
    cairo_move_to(cr, panel.X(t), b.top);
    cairo_line_to(cr, panel.X(t), b.bottom());
  }
  cairo_stroke(cr);
  Use(cr, kInk);
  cairo_rectangle(cr, b.left, b.top, b.width, b.height);
  cairo_stroke(cr);
  for (double v : up.ticks)
    Text(cr, b.left - 6, panel.Y(v) + 4, TickLabel(v, up.step), kTickText, 1);
  if (labelled) {
    for (double t : across.ticks)
      Text(cr, panel.X(t), b.bottom() + 15, TickLabel(t, across.step), kTickText, 0.5);
    Text(cr, b.left + b.width / 2, b.bottom() + 34, acrossTitle, kAxisTitleText, 0.5);
  }
  cairo_save(cr);
  cairo_translate(cr, b.left - 48, b.top + b.height / 2);
  cairo_rotate(cr, -kTurn / 4);
  Text(cr, 0, 0, upTitle, kAxisTitleText, 0.5);
  cairo_restore(cr);
}

void DrawCurve(cairo_t* cr, const Box& panel, const std::vector<Point>& points, Colour colour,
               bool dashed) {
  if (points.empty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, panel.left, panel.top, panel.width, panel.height);
  cairo_clip(cr);
  cairo_move_to(cr, points.front().x, points.front().y);
  for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
  Use(cr, colour);
  cairo_set_line_width(cr, kCurveWidth);
  if (dashed) cairo_set_dash(cr, kDash, 2, 0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawSymbol(cairo_t* cr, SymbolKind kind, Point at) {
  cairo_new_path(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  switch (kind) {
    case SymbolKind::EstimatedMark:
      cairo_arc(cr, at.x, at.y, 4, 0, kTurn);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill_preserve(cr);
      Use(cr, kInk);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
    case SymbolKind::EnteredPoint:
      cairo_arc(cr, at.x, at.y, 5, 0, kTurn);
      Use(cr, kInk);
      cairo_fill(cr);
      break;
    case SymbolKind::Measured:
      cairo_move_to(cr, at.x - 5, at.y - 5);
      cairo_line_to(cr, at.x + 5, at.y + 5);
      cairo_move_to(cr, at.x - 5, at.y + 5);
      cairo_line_to(cr, at.x + 5, at.y - 5);
      Use(cr, kMeasured);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      break;
  }
}

void DrawTitle(cairo_t* cr, const Title& title) {
  Use(cr, kInk);
  for (const TextLine& line : title.lines) Text(cr, line);
}

void DrawRun(cairo_t* cr, const PictureLayout& layout) {
  DrawTitle(cr, layout.title);
  DrawAxes(cr, layout.distance, layout.distance.time, layout.distance.value,
           layout.distance.valueTitle, false, "");
  DrawAxes(cr, layout.speed, layout.speed.time, layout.speed.value, layout.speed.valueTitle, true,
           "Time (s)");
  DrawCurve(cr, layout.distance.box, layout.distanceLine, kDistance, false);
  DrawCurve(cr, layout.speed.box, layout.speedLine, kSpeed, true);
  for (const Symbol& s : layout.symbols) DrawSymbol(cr, s.kind, s.at);
  for (const Label& label : layout.labels) {
    Use(cr, label.ofMeasured ? kMeasured : kInk);
    Text(cr, label);
  }
  for (const LegendEntry& e : layout.legend) {
    DrawSymbol(cr, e.kind, e.symbol);
    Use(cr, kInk);
    Text(cr, e.label);
  }
}

void DrawSummary(cairo_t* cr, const SummaryLayout& layout) {
  DrawTitle(cr, layout.title);
  for (std::size_t p = 0; p < layout.panels.size(); ++p) {
    const ErrorPanel& panel = layout.panels[p];
    Use(cr, kInk);
    Text(cr, panel.header);
    DrawAxes(cr, panel, panel.rows, panel.error, panel.errorTitle, p + 1 == layout.panels.size(),
             "Row");
    for (const ErrorMark& mark : panel.marks) {
      if (mark.single) {
        DrawSymbol(cr, SymbolKind::Measured, mark.at);
        continue;
      }
      Use(cr, kMeasured);
      cairo_set_line_width(cr, 1.5);
      cairo_move_to(cr, mark.at.x, mark.top);
      cairo_line_to(cr, mark.at.x, mark.bottom);
      cairo_stroke(cr);
    }
    // The line of no error, over the marks, and the ring round the worst.
    Use(cr, kInk);
    for (const Label& tag : panel.pairTags) Text(cr, tag);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, panel.box.left, panel.Y(0));
    cairo_line_to(cr, panel.box.right(), panel.Y(0));
    cairo_stroke(cr);
    cairo_arc(cr, panel.worst.x, panel.worst.y, kWorstRing, 0, kTurn);
    cairo_stroke(cr);
  }
}

std::optional<std::string> Problem(cairo_status_t status) {
  if (status == CAIRO_STATUS_SUCCESS) return std::nullopt;
  return cairo_status_to_string(status);
}

cairo_status_t ToSink(void* sink, const unsigned char* bytes, unsigned int length) {
  const std::string_view taken(reinterpret_cast<const char*>(bytes), length);
  return (*static_cast<const ByteSink*>(sink))(taken) ? CAIRO_STATUS_SUCCESS
                                                      : CAIRO_STATUS_WRITE_ERROR;
}

cairo_status_t ToText(void* text, const unsigned char* bytes, unsigned int length) {
  static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(bytes), length);
  return CAIRO_STATUS_SUCCESS;
}

// cairo names each SVG document's group after a count kept for the whole
// process ("surface81"), so that the same picture would come out different
// as other pictures are drawn before it or beside it; here each such name
// is numbered afresh in the order the document uses it.
std::string NumberedAfresh(const std::string& svg) {
  constexpr std::string_view kName = "surface";
  std::map<std::string, std::size_t, std::less<>> renamed;
  std::string out;
  out.reserve(svg.size());
  std::size_t at = 0;
  for (std::size_t found; (found = svg.find(kName, at)) != std::string::npos;) {
    std::size_t digits = found + kName.size();
    while (digits < svg.size() && std::isdigit(static_cast<unsigned char>(svg[digits]))) ++digits;
    out.append(svg, at, found + kName.size() - at);
    const std::string count = svg.substr(found + kName.size(), digits - found - kName.size());
    if (!count.empty())
      out += std::to_string(renamed.emplace(count, renamed.size() + 1).first->second);
    at = digits;
  }
  out.append(svg, at);
  return out;
}

// Draws with `draw` on a surface of `width` by `height` pixels in `format`,
// the bytes to `sink`.
std::optional<std::string> Paint(double width, double height, PictureFormat format,
                                 const ByteSink& sink, const std::function<void(cairo_t*)>& draw) {
  std::string svg;
  Surface surface(format == PictureFormat::Svg
                      ? cairo_svg_surface_create_for_stream(ToText, &svg, width, height)
                      : cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                                   static_cast<int>(height)),
                  cairo_surface_destroy);
  if (auto problem = Problem(cairo_surface_status(surface.get()))) return problem;
  if (format == PictureFormat::Svg)
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
  {
    Context cr(cairo_create(surface.get()), cairo_destroy);
    // Advances as the font gives them, not rounded to whole pixels, so that
    // a text takes the width the layout reckoned with.
    std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
        cairo_font_options_create(), cairo_font_options_destroy);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr.get(), options.get());
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    draw(cr.get());
    if (auto problem = Problem(cairo_status(cr.get()))) return problem;
  }
  if (format == PictureFormat::Png)
    return Problem(
        cairo_surface_write_to_png_stream(surface.get(), ToSink, const_cast<ByteSink*>(&sink)));
  cairo_surface_finish(surface.get());
  if (auto problem = Problem(cairo_surface_status(surface.get()))) return problem;
  if (!sink(NumberedAfresh(svg))) return Problem(CAIRO_STATUS_WRITE_ERROR);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CairoPainter::Ready() const {
  constexpr const char* kNoFonts = "the pictures' font cannot be found";
  if (FcInit() != FcTrue) return std::string(kNoFonts) + ": fontconfig cannot start";
  FcStrList* const files = FcConfigGetConfigFiles(nullptr);
  const bool read = files != nullptr && FcStrListNext(files) != nullptr;
  if (files != nullptr) FcStrListDone(files);
  if (!read) return std::string(kNoFonts) + ": fontconfig could read none of its configuration";
  // The font itself, found and opened once, here.
  const Surface surface(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr),
                        cairo_surface_destroy);
  const Context cr(cairo_create(surface.get()), cairo_destroy);
  for (const TextStyle& style :
       {kLabelText, kTickText, kAxisTitleText, kTitleText, kSubtitleText}) {
    cairo_select_font_face(cr.get(), kFont, CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), style.size);
    cairo_scaled_font_t* const font = cairo_get_scaled_font(cr.get());
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
      return std::string(kNoFonts) + ": " + cairo_status_to_string(cairo_scaled_font_status(font));
    KeepForTheProcess(font);
  }
  return std::nullopt;
}

std::optional<std::string> CairoPainter::PaintRun(const RunPicture& picture, PictureFormat format,
                                                  const ByteSink& sink) const {
  const PictureLayout layout = LayOut(picture);
  return Paint(layout.width, layout.height, format, sink,
               [&](cairo_t* cr) { DrawRun(cr, layout); });
}

std::optional<std::string> CairoPainter::PaintSummary(const SummaryPicture& picture,
                                                      PictureFormat format,
                                                      const ByteSink& sink) const {
  const SummaryLayout layout = LayOutSummary(picture);
  return Paint(layout.width, layout.height, format, sink,
               [&](cairo_t* cr) { DrawSummary(cr, layout); });
}

}  // namespace sprintova::plot
