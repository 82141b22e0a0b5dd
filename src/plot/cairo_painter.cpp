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
#include <variant>

#include "plot/drawing.hpp"
#include "process/utf8.hpp"

namespace sprintova::plot {

namespace {

constexpr const char* kFont = "sans-serif";
constexpr double kTurn = 6.283185307179586;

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
// few: the text styles, upright and turned.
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

// The faces that FontAdvance measures with, at a thousand pixels to the em,
// so that an advance comes in thousandths of an em, and rounded then to the
// whole thousandth as every painter's are. Made once and kept for the
// process; cairo lets any thread measure with them.
cairo_scaled_font_t* MeasuringFont(bool bold) {
  cairo_font_face_t* const face = cairo_toy_font_face_create(
      kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_matrix_t size, device;
  cairo_matrix_init_scale(&size, 1000, 1000);
  cairo_matrix_init_identity(&device);
  cairo_font_options_t* const options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* const font = cairo_scaled_font_create(face, &size, &device, options);
  cairo_font_options_destroy(options);
  cairo_font_face_destroy(face);
  return font;  // never destroyed
}

cairo_scaled_font_t* MeasuringFontOf(bool bold) {
  static cairo_scaled_font_t* const book = MeasuringFont(false);
  static cairo_scaled_font_t* const heavy = MeasuringFont(true);
  return bold ? heavy : book;
}

// `text` at the origin. A text set from its left end needs no measure here;
// one set from its middle or right end is moved by its advance as drawn.
void Show(cairo_t* cr, const Text& text) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         text.style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, text.style.size);
  KeepForTheProcess(cairo_get_scaled_font(cr));
  cairo_save(cr);
  if (text.align != 0) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.text.c_str(), &extents);
    cairo_translate(cr, -text.align * extents.x_advance, 0);
  }
  cairo_move_to(cr, 0, 0);
  cairo_show_text(cr, text.text.c_str());
  cairo_new_path(cr);
  cairo_restore(cr);
}

void Draw(cairo_t* cr, const Text& text) {
  Use(cr, text.colour);
  cairo_save(cr);
  cairo_translate(cr, text.at.x, text.at.y);
  if (text.turned) cairo_rotate(cr, -kTurn / 4);
  Show(cr, text);
  cairo_restore(cr);
}

void Draw(cairo_t* cr, const Lines& lines) {
  cairo_save(cr);
  if (lines.clip) {
    cairo_rectangle(cr, lines.clip->left, lines.clip->top, lines.clip->width, lines.clip->height);
    cairo_clip(cr);
  }
  for (const std::vector<Point>& line : lines.lines) {
    if (line.empty()) continue;
    cairo_move_to(cr, line.front().x, line.front().y);
    for (std::size_t i = 1; i < line.size(); ++i) cairo_line_to(cr, line[i].x, line[i].y);
  }
  Use(cr, lines.colour);
  cairo_set_line_width(cr, lines.width);
  if (lines.dashed) cairo_set_dash(cr, kDash, 2, 0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Draw(cairo_t* cr, const Frame& frame) {
  Use(cr, frame.colour);
  cairo_set_line_width(cr, frame.width);
  cairo_rectangle(cr, frame.box.left, frame.box.top, frame.box.width, frame.box.height);
  cairo_stroke(cr);
}

void Draw(cairo_t* cr, const Circle& circle) {
  cairo_new_path(cr);
  cairo_arc(cr, circle.centre.x, circle.centre.y, circle.radius, 0, kTurn);
  if (circle.fill) {
    Use(cr, *circle.fill);
    if (circle.outline)
      cairo_fill_preserve(cr);
    else
      cairo_fill(cr);
  }
  if (circle.outline) {
    Use(cr, *circle.outline);
    cairo_set_line_width(cr, circle.width);
    cairo_stroke(cr);
  }
}

process::Result<void> Problem(cairo_status_t status) {
  if (status == CAIRO_STATUS_SUCCESS) return {};
  return process::Failure{cairo_status_to_string(status)};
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

// Draws `drawing` in `format`, the bytes to `sink`.
process::Result<void> Paint(const Drawing& drawing, PictureFormat format, const ByteSink& sink) {
  const double width = drawing.width, height = drawing.height;
  std::string svg;
  Surface surface(format == PictureFormat::Svg
                      ? cairo_svg_surface_create_for_stream(ToText, &svg, width, height)
                      : cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                                   static_cast<int>(height)),
                  cairo_surface_destroy);
  if (auto made = Problem(cairo_surface_status(surface.get())); !made.ok()) return made;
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
    Use(cr.get(), drawing.background);
    cairo_paint(cr.get());
    for (const Step& step : drawing.steps)
      std::visit([&](const auto& shape) { Draw(cr.get(), shape); }, step);
    if (auto drawn = Problem(cairo_status(cr.get())); !drawn.ok()) return drawn;
  }
  if (format == PictureFormat::Png)
    return Problem(
        cairo_surface_write_to_png_stream(surface.get(), ToSink, const_cast<ByteSink*>(&sink)));
  cairo_surface_finish(surface.get());
  if (auto finished = Problem(cairo_surface_status(surface.get())); !finished.ok()) return finished;
  if (!sink(NumberedAfresh(svg))) return Problem(CAIRO_STATUS_WRITE_ERROR);
  return {};
}

}  // namespace

int FontAdvance(char32_t codePoint, bool bold) {
  std::string character;
  process::AppendUtf8(character, codePoint);
  cairo_text_extents_t extents;
  cairo_scaled_font_text_extents(MeasuringFontOf(bold), character.c_str(), &extents);
  return static_cast<int>(std::lround(extents.x_advance));
}

process::Result<void> CairoPainter::Ready() const {
  constexpr const char* kNoFonts = "the pictures' font cannot be found";
  if (FcInit() != FcTrue)
    return process::Failure{std::string(kNoFonts) + ": fontconfig cannot start"};
  FcStrList* const files = FcConfigGetConfigFiles(nullptr);
  const bool read = files != nullptr && FcStrListNext(files) != nullptr;
  if (files != nullptr) FcStrListDone(files);
  if (!read)
    return process::Failure{std::string(kNoFonts) +
                            ": fontconfig could read none of its configuration"};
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
      return process::Failure{std::string(kNoFonts) + ": " +
                              cairo_status_to_string(cairo_scaled_font_status(font))};
    KeepForTheProcess(font);
  }
  // And the faces the layout measures with.
  for (const bool bold : {false, true})
    if (const cairo_status_t status = cairo_scaled_font_status(MeasuringFontOf(bold));
        status != CAIRO_STATUS_SUCCESS)
      return process::Failure{std::string(kNoFonts) + ": " + cairo_status_to_string(status)};
  return {};
}

process::Result<void> CairoPainter::PaintRun(const RunPicture& picture, PictureFormat format,
                                             const ByteSink& sink) const {
  return Paint(DrawingOf(LayOut(picture, FontAdvance)), format, sink);
}

process::Result<void> CairoPainter::PaintSummary(const SummaryPicture& picture,
                                                 PictureFormat format, const ByteSink& sink) const {
  return Paint(DrawingOf(LayOutSummary(picture, FontAdvance)), format, sink);
}

}  // namespace sprintova::plot
