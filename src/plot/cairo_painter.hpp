#pragma once
// The pictures drawn with cairo, as SVG or PNG, their bytes handed to the
// caller's sink: cairo never opens a file of its own. An SVG is a document
// measured in pixels, and the same picture gives the same bytes whatever
// else the process draws at the same time.

#include "plot/painter.hpp"

namespace sprintova::plot {

// The pictures' font's own advance of a character, in thousandths of an em
// (plot::Advances): what this drawing's layout measures every text with,
// once, so that each text fits the room the layout gave it.
int FontAdvance(char32_t codePoint, bool bold);

class CairoPainter final : public Painter {
 public:
  // Fontconfig's configuration read, and the pictures' font found through
  // it: a fontconfig that could not read its files (as when no file may be
  // opened, `ulimit -n`) would draw every text in a fallback font without
  // a glyph for "−" or "·".
  process::Result<void> Ready() const override;
  process::Result<void> PaintRun(const RunPicture& picture, PictureFormat format,
                                 const ByteSink& sink) const override;
  process::Result<void> PaintSummary(const SummaryPicture& picture, PictureFormat format,
                                     const ByteSink& sink) const override;
};

}  // namespace sprintova::plot
