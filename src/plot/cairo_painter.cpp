#include "plot/cairo_painter.hpp"

#include <cairo-svg.h>
#include <cairo.h>

#include <memory>

#include "plot/page_layout.hpp"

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

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void Use(cairo_t* cr, Colour colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

void Text(cairo_t* cr, double x, double y, const std::string& text, double size, bool bold = false,
          double alignRight = 0) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - alignRight * extents.x_advance, y);
  cairo_show_text(cr, text.c_str());
  cairo_new_path(cr);
}

void DrawPanel(cairo_t* cr, const Panel& panel, bool timeLabels) {
  const Box& b = panel.box;
  cairo_set_line_width(cr, 1);
  Use(cr, kGrid);
  for (double v : panel.value.ticks) {
    cairo_move_to(cr, b.left, panel.Y(v));
    cairo_line_to(cr, b.left + b.width, panel.Y(v));
  }
  for (double t : panel.time.ticks) {
    cairo_move_to(cr, panel.X(t), b.top);
    cairo_line_to(cr, panel.X(t), b.top + b.height);
  }
  cairo_stroke(cr);
  Use(cr, kInk);
  cairo_rectangle(cr, b.left, b.top, b.width, b.height);
  cairo_stroke(cr);
  for (double v : panel.value.ticks)
    Text(cr, b.left - 6, panel.Y(v) + 4, TickLabel(v, panel.value.step), 11, false, 1);
  if (timeLabels) {
    for (double t : panel.time.ticks)
      Text(cr, panel.X(t), b.top + b.height + 15, TickLabel(t, panel.time.step), 11, false, 0.5);
    Text(cr, b.left + b.width / 2, b.top + b.height + 34, "Time (s)", 12, false, 0.5);
  }
  cairo_save(cr);
  cairo_translate(cr, b.left - 48, b.top + b.height / 2);
  cairo_rotate(cr, -1.5707963267948966);
  Text(cr, 0, 0, panel.valueTitle, 12, false, 0.5);
  cairo_restore(cr);
}

void DrawCurve(cairo_t* cr, const Panel& panel, const std::vector<PlotPoint>& points, Colour colour,
               bool dashed) {
  if (points.empty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, panel.box.left, panel.box.top, panel.box.width, panel.box.height);
  cairo_clip(cr);
  cairo_move_to(cr, panel.X(points.front().time), panel.Y(points.front().value));
  for (const PlotPoint& p : points) cairo_line_to(cr, panel.X(p.time), panel.Y(p.value));
  Use(cr, colour);
  cairo_set_line_width(cr, 2.2);
  if (dashed) cairo_set_dash(cr, kDash, 2, 0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawSymbol(cairo_t* cr, SymbolKind kind, double x, double y) {
  cairo_new_path(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  switch (kind) {
    case SymbolKind::EstimatedMark:
      cairo_arc(cr, x, y, 4, 0, 6.283185307179586);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill_preserve(cr);
      Use(cr, kInk);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
    case SymbolKind::EnteredPoint:
      cairo_arc(cr, x, y, 5, 0, 6.283185307179586);
      Use(cr, kInk);
      cairo_fill(cr);
      break;
    case SymbolKind::Measured:
      cairo_move_to(cr, x - 5, y - 5);
      cairo_line_to(cr, x + 5, y + 5);
      cairo_move_to(cr, x - 5, y + 5);
      cairo_line_to(cr, x + 5, y - 5);
      Use(cr, kMeasured);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      break;
  }
}

void DrawLegend(cairo_t* cr, const Box& box) {
  struct Entry {
    SymbolKind kind;
    const char* text;
  } const entries[] = {{SymbolKind::EnteredPoint, "entered time"},
                       {SymbolKind::EstimatedMark, "estimated mark"},
                       {SymbolKind::Measured, "measured value"}};
  double y = box.top + 16;
  for (const Entry& e : entries) {
    DrawSymbol(cr, e.kind, box.left + 14, y - 4);
    Use(cr, kInk);
    Text(cr, box.left + 26, y, e.text, 11);
    y += 16;
  }
}

void Draw(cairo_t* cr, const RunPicture& picture, const PictureLayout& layout) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  Use(cr, kInk);
  Text(cr, layout.width / 2, 26, picture.title, 15, true, 0.5);
  DrawPanel(cr, layout.distance, false);
  DrawPanel(cr, layout.speed, true);
  DrawCurve(cr, layout.distance, picture.distance, kDistance, false);
  DrawCurve(cr, layout.speed, picture.speed, kSpeed, true);
  for (const Symbol& s : layout.symbols) {
    DrawSymbol(cr, s.kind, s.x, s.y);
    if (s.label.empty()) continue;
    Use(cr, kInk);
    Text(cr, s.labelLeft ? s.x - 9 : s.x + 9, s.labelAbove ? s.y - 7 : s.y + 14, s.label, 11, false,
         s.labelLeft ? 1 : 0);
  }
  DrawLegend(cr, layout.distance.box);
}

std::optional<std::string> Problem(cairo_status_t status) {
  if (status == CAIRO_STATUS_SUCCESS) return std::nullopt;
  return cairo_status_to_string(status);
}

// What cairo's writer is given: the caller's sink.
struct Writer {
  const ByteSink& sink;
};

cairo_status_t ToSink(void* writer, const unsigned char* bytes, unsigned int length) {
  const std::string_view taken(reinterpret_cast<const char*>(bytes), length);
  return static_cast<Writer*>(writer)->sink(taken) ? CAIRO_STATUS_SUCCESS
                                                   : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

std::optional<std::string> CairoPainter::PaintRun(const RunPicture& picture, PictureFormat format,
                                                  const ByteSink& sink) const {
  const PictureLayout layout = LayOut(picture);
  Writer writer{sink};
  Surface surface(
      format == PictureFormat::Svg
          ? cairo_svg_surface_create_for_stream(ToSink, &writer, layout.width, layout.height)
          : cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(layout.width),
                                       static_cast<int>(layout.height)),
      cairo_surface_destroy);
  if (auto problem = Problem(cairo_surface_status(surface.get()))) return problem;
  {
    Context cr(cairo_create(surface.get()), cairo_destroy);
    Draw(cr.get(), picture, layout);
    if (auto problem = Problem(cairo_status(cr.get()))) return problem;
  }
  if (format == PictureFormat::Png)
    return Problem(cairo_surface_write_to_png_stream(surface.get(), ToSink, &writer));
  cairo_surface_finish(surface.get());
  return Problem(cairo_surface_status(surface.get()));
}

}  // namespace sprintova::plot
