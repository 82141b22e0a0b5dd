#pragma once
// The pictures drawn with cairo, as SVG or PNG, their bytes handed to the
// caller's sink: cairo never opens a file of its own. An SVG is a document
// measured in pixels, and the same picture gives the same bytes whatever
// else the process draws at the same time.

#include "plot/painter.hpp"

namespace sprintova::plot {

class CairoPainter final : public Painter {
 public:
  std::optional<std::string> PaintRun(const RunPicture& picture, PictureFormat format,
                                      const ByteSink& sink) const override;
  std::optional<std::string> PaintSummary(const SummaryPicture& picture, PictureFormat format,
                                          const ByteSink& sink) const override;
};

}  // namespace sprintova::plot
