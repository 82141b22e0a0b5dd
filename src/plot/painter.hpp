#pragma once
// How a program asks for a picture: in which file format, to which sink its
// bytes go, and the one interface that a drawing implements, for a run's
// picture and a whole log's. The caller owns the file (or whatever the bytes
// go to); the drawing only makes the bytes.

#include <functional>
#include <string_view>

#include "plot/run_picture.hpp"
#include "plot/summary_picture.hpp"
#include "process/failure.hpp"

namespace sprintova::plot {

enum class PictureFormat { Svg, Png };

// The file name's ending for the format: "svg" or "png".
constexpr const char* PictureExtension(PictureFormat format) {
  return format == PictureFormat::Svg ? "svg" : "png";
}

// Takes a picture's bytes, in order, as the drawing makes them. False when
// they could not be taken: the drawing then stops and fails. The sink knows
// why (the system's reason) and keeps it for its caller.
using ByteSink = std::function<bool(std::string_view bytes)>;

class Painter {
 public:
  virtual ~Painter() = default;

  // Sets up what the drawing needs (its fonts), on the calling thread and
  // before any picture is asked for; fails saying why it cannot draw as
  // designed, so that no picture is drawn in a font it was not made for.
  virtual process::Result<void> Ready() const { return {}; }

  // Draws `picture` as `format` into `sink`; fails saying what went wrong,
  // a byte not taken among it. Called from several threads at once.
  virtual process::Result<void> PaintRun(const RunPicture& picture, PictureFormat format,
                                         const ByteSink& sink) const = 0;

  // The same for the picture of a whole log.
  virtual process::Result<void> PaintSummary(const SummaryPicture& picture, PictureFormat format,
                                             const ByteSink& sink) const = 0;
};

}  // namespace sprintova::plot
