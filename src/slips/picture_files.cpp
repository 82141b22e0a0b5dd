/*
 * Makes the folder for the pictures, names the files in it and writes them. A row's picture and
 * the log's take one route: the path is built from folder and format, the file is opened, and the
 * painter's bytes pass through a sink into it. Failures come back as text, and nullopt means
 * success.
 */
#include "slips/picture_files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <system_error>

namespace sprintova::slips {

std::optional<std::string> MakePictureFolder(const std::string& folder) {
  std::error_code failed;
  std::filesystem::create_directories(folder, failed);
  if (failed) return failed.message();
  if (!std::filesystem::is_directory(folder)) return "not a folder";
  return std::nullopt;
}

// Folder "out" and row 12 give "out/row-12." and the format's extension; the number is not padded.
std::string PicturePath(const PictureFiles& files, std::size_t rowNumber) {
  return files.folder + "/row-" + std::to_string(rowNumber) + "." +
         plot::PictureExtension(files.format);
}

namespace {

// What draws a picture's bytes into the sink it is given.
using Drawing = std::function<std::optional<std::string>(const plot::ByteSink& sink)>;

// Every picture file is written here, the row's and the log's alike.
std::optional<std::string> WritePictureFile(const std::string& path, const Drawing& draw) {
  // The pointer closes the file should the drawing throw; otherwise it is released and closed by
  // hand below.
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wbe"),
                                                          std::fclose);
  if (!file) return path + ": " + std::strerror(errno);
  std::optional<std::string> writeFailure;  // the system's reason, which the drawing never sees
  const plot::ByteSink sink = [&](std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size()) return true;
    writeFailure = std::strerror(errno);
    return false;
  };
  const std::optional<std::string> drawingFailure = draw(sink);
  // Buffered bytes may be written only at fclose, so its failure counts as a write failure, unless
  // an earlier one is held. release() gives up ownership first, or the file would be closed twice.
  if (std::fclose(file.release()) != 0 && !writeFailure) writeFailure = std::strerror(errno);
  // A failed write is reported first: the drawing's own failure may only follow from it.
  if (writeFailure) return path + ": " + *writeFailure;
  if (drawingFailure) return path + ": " + *drawingFailure;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WritePicture(const PictureFiles& files, std::size_t rowNumber,
                                        const plot::RunPicture& picture) {
  return WritePictureFile(PicturePath(files, rowNumber), [&](const plot::ByteSink& sink) {
    return files.painter->PaintRun(picture, files.format, sink);
  });
}

std::string SummaryPicturePath(const PictureFiles& files) {
  return files.folder + "/summary." + plot::PictureExtension(files.format);
}

std::optional<std::string> WriteSummaryPicture(const PictureFiles& files,
                                               const plot::SummaryPicture& picture) {
  return WritePictureFile(SummaryPicturePath(files), [&](const plot::ByteSink& sink) {
    return files.painter->PaintSummary(picture, files.format, sink);
  });
}

}  // namespace sprintova::slips
