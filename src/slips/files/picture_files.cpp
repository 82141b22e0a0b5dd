#include "slips/files/picture_files.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "slips/files/output_file.hpp"

namespace sprintova::slips {

namespace {

namespace fs = std::filesystem;

// The first of `folder` and the folders above it, from the top, that is a
// symbolic link to nothing: making the folder would fail there with "File
// exists", which says nothing of the link.
std::optional<fs::path> DanglingLinkOn(const fs::path& folder) {
  fs::path part;
  for (const fs::path& name : folder) {
    part /= name;
    std::error_code failed;
    const fs::file_status status = fs::symlink_status(part, failed);
    if (!fs::exists(status)) return std::nullopt;  // made from here on
    if (fs::is_symlink(status) && !fs::exists(part, failed)) return part;
  }
  return std::nullopt;
}

std::string PicturePath(const PictureFiles& files, std::size_t rowNumber) {
  return files.folder + "/row-" + std::to_string(rowNumber) + "." +
         plot::PictureExtension(files.format);
}

std::string SummaryPicturePath(const PictureFiles& files) {
  return files.folder + "/summary." + plot::PictureExtension(files.format);
}

// Hands a picture's bytes to the sink it is given; fails saying what went
// wrong (as plot::Painter::PaintRun does).
using PictureDrawing = std::function<process::Result<void>(const plot::ByteSink&)>;

// Writes the picture that `draw` makes into the file at `path`, as
// WritePicture tells.
process::Result<void> WritePictureFile(const std::string& path, const PictureDrawing& draw) {
  OutputFile file(path, Placement::Picture);
  if (file.error()) return process::Failure{*file.error(), path};
  const plot::ByteSink sink = [&](std::string_view bytes) {
    file.Write(bytes);
    return !file.error();
  };
  const process::Result<void> drawn = draw(sink);
  // The system's reason, which the drawing never sees, first.
  if (drawn.ok() && file.Commit()) return {};
  return process::Failure{
      file.error().value_or(drawn.ok() ? "cannot be written" : drawn.failure().message), path};
}

}  // namespace

unsigned PictureWorkersThatFit(unsigned jobs) {
  constexpr std::size_t kPerWorker = 2;  // a picture's new file, and its folder
  constexpr std::size_t kKept = 2;       // the answer's new file and its folder
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return jobs;
  std::error_code failed;
  std::size_t open = 0;
  for (fs::directory_iterator entry("/proc/self/fd", failed), end; !failed && entry != end;
       entry.increment(failed))
    ++open;
  // Not even the listing could be opened: no descriptor is free.
  if (failed == std::errc::too_many_files_open) return 0;
  if (failed || open == 0) return jobs;  // no /proc to ask
  --open;  // the listing's own
  const auto allowed = static_cast<std::size_t>(limit.rlim_cur);
  const std::size_t free = allowed > open + kKept ? allowed - open - kKept : 0;
  return static_cast<unsigned>(std::min<std::size_t>(free / kPerWorker, jobs));
}

process::Result<void> MakePictureFolder(const std::string& folder) {
  if (const std::optional<fs::path> link = DanglingLinkOn(folder)) {
    std::error_code failed;
    const std::string target = fs::read_symlink(*link, failed).string();
    const std::string what =
        *link == fs::path(folder) ? "a symbolic link" : link->string() + " is a symbolic link";
    return process::Failure{what + " to " + target + ", which is not there", folder};
  }
  std::error_code failed;
  fs::create_directories(folder, failed);
  if (failed) return process::Failure{failed.message(), folder};
  if (!fs::is_directory(folder)) return process::Failure{"not a folder", folder};
  return {};
}

process::Result<void> WritePicture(const PictureFiles& files, std::size_t rowNumber,
                                   const plot::RunPicture& picture) {
  return WritePictureFile(PicturePath(files, rowNumber), [&](const plot::ByteSink& sink) {
    return files.painter->PaintRun(picture, files.format, sink);
  });
}

process::Result<void> WriteSummaryPicture(const PictureFiles& files,
                                          const plot::SummaryPicture& picture) {
  return WritePictureFile(SummaryPicturePath(files), [&](const plot::ByteSink& sink) {
    return files.painter->PaintSummary(picture, files.format, sink);
  });
}

}  // namespace sprintova::slips
