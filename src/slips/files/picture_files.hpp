#pragma once
// The pictures' files: the folder, made before any row is answered, a file
// for each estimated row's picture, DIR/row-N.svg (N from 1), and one for
// the whole log's, DIR/summary.svg. The program opens and writes each file
// itself, the drawing only handing it the bytes. Every picture file is
// written the one way: a new file beside its name, renamed over it once
// complete (output_file.hpp), so that a symbolic link planted at the name
// is replaced, never written through, and a run that fails leaves only
// complete pictures.

#include <cstddef>
#include <optional>
#include <string>

#include "plot/painter.hpp"
#include "process/failure.hpp"
#include "plot/run_picture.hpp"
#include "plot/summary_picture.hpp"

namespace sprintova::slips {

struct PictureFiles {
  std::string folder;
  plot::PictureFormat format = plot::PictureFormat::Svg;
  const plot::Painter* painter = nullptr;
};

// Makes the folder, and its parents, where they are not there yet; fails
// naming the folder and why not ("Not a directory").
process::Result<void> MakePictureFolder(const std::string& folder);

// How many of `jobs` workers may each have a picture's file open at once
// (2 descriptors: the file and its folder) within the process's limit on
// open files (`ulimit -n`), beside those open already and the answer's
// two: 0 where not one may. Beyond them, a worker would find no descriptor
// free for its picture, or fontconfig none for its configuration, and
// draw in a fallback font.
unsigned PictureWorkersThatFit(unsigned jobs);

// Draws the picture of row `rowNumber` into its file, in place once done;
// fails naming the file and what went wrong: the system's reason where a
// write failed.
process::Result<void> WritePicture(const PictureFiles& files, std::size_t rowNumber,
                                   const plot::RunPicture& picture);

// Draws the picture of the whole log into its file, as WritePicture does.
process::Result<void> WriteSummaryPicture(const PictureFiles& files,
                                          const plot::SummaryPicture& picture);

}  // namespace sprintova::slips
