#pragma once
// The pictures written as SVG text by this program itself, with no
// drawing library: for where cairo is not at hand, as in a web browser.
// The lines, symbols and texts are where the cairo drawing puts them, the
// texts measured by the table of the font's advances; they stay text, set
// in the reader's own sans-serif font, so that a page can be searched and
// read aloud. PNG is not offered.

#include "plot/painter.hpp"

namespace sprintova::plot {

class SvgPainter final : public Painter {
 public:
  process::Result<void> PaintRun(const RunPicture& picture, PictureFormat format,
                                 const ByteSink& sink) const override;
  process::Result<void> PaintSummary(const SummaryPicture& picture, PictureFormat format,
                                     const ByteSink& sink) const override;
};

}  // namespace sprintova::plot
