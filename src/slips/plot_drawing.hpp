#pragma once
// The picture of a run drawn with cairo, to an SVG or a PNG file.

#include <string>

#include "slips/run_picture.hpp"

namespace sprintova::slips {

enum class PictureFormat { Svg, Png };

// The file name's ending for the format: "svg" or "png".
const char* PictureExtension(PictureFormat format);

// Writes the picture to `path`. Empty on success, else what went wrong.
std::string WritePicture(const std::string& path, PictureFormat format, const RunPicture& picture);

}  // namespace sprintova::slips
