#include "slips/files/output_file.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <span>
#include <utility>

#include "console/file_descriptors.hpp"
#include "slips/options.hpp"

namespace sprintova::slips {

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

// The temporary name, short whatever the final one, so that a name near
// the longest a folder allows still leaves room for it.
constexpr std::string_view kTemporaryStart = "sprintova-slips-";
constexpr std::string_view kTemporaryEnd = ".part";
constexpr std::size_t kTemporaryLetters = 6;

constexpr int kMostLinks = 40;  // as many as the kernel follows

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The name that the symbolic links at `path` lead to, followed as open()
// follows them, or `path` itself where it is no link; the last name in the
// chain need not exist. Nullopt, with errno set, on a failure or a loop.
std::optional<std::string> FinalName(std::string path) {
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
      return errno == ENOENT ? std::optional<std::string>(path) : std::nullopt;
    if (!S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    path = target.starts_with('/') ? target : FolderOf(path) + "/" + target;
  }
  errno = ELOOP;
  return std::nullopt;
}

// Fills `letters` with letters and digits that differ from run to run.
void FillRandomly(std::span<char> letters) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::array<unsigned char, kTemporaryLetters> bytes{};
  if (getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) != static_cast<ssize_t>(bytes.size())) {
    // Names need only differ, and O_EXCL tells when they do not.
    auto mixed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned char& byte : bytes) {
      mixed = mixed * 6364136223846793005ULL + 1442695040888963407ULL;
      byte = static_cast<unsigned char>(mixed >> 56);
    }
  }
  for (std::size_t i = 0; i < letters.size() && i < bytes.size(); ++i)
    letters[i] = kLetters[bytes[i] % kLetters.size()];
}

// Makes a temporary file in `folder` under a name that nothing has yet,
// into `path`, and keeps the path where a signal's handler removes it from.
// The end signals are held meanwhile, and nothing is allocated, so that
// the handler, which waits for a claimed file to be made, never waits for
// its own thread or for a lock it interrupted. -1 with errno on failure,
// `path` then empty.
int MakeTemporary(const std::string& folder, mode_t mode, std::string& path,
                  RemovedOnSignal& removal) {
  path = folder + "/" + std::string(kTemporaryStart) + std::string(kTemporaryLetters, 'X') +
         std::string(kTemporaryEnd);
  const std::span<char> letters(
      path.data() + path.size() - kTemporaryEnd.size() - kTemporaryLetters, kTemporaryLetters);
  const EndSignalsHeld held;
  if (!removal.Claim()) {
    path.clear();
    errno = EINTR;
    return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    FillRandomly(letters);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      removal.Hold(path.c_str());
      return fd;
    }
    if (errno != EEXIST) break;
  }
  const int failure = errno;
  removal.Drop();
  path.clear();
  errno = failure;
  return -1;
}

// The owner and group of `old` where the process may give them (else the
// group alone, where the process belongs to it), and its permissions: the
// set-id bits only with the owner kept.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
  const bool ownerKept = fchown(fd, old.st_uid, old.st_gid) == 0;
  if (!ownerKept) {
    [[maybe_unused]] const int group = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  return fchmod(fd, old.st_mode & (ownerKept ? 07777 : 0777)) == 0;
}

// Makes a rename lasting. A folder that cannot be synced (some file systems
// refuse) still holds the answer, whose own bytes are synced already, so a
// failure here is no failure of the run.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  [[maybe_unused]] const int synced = fsync(fd);
  close(fd);
}

bool IsRegular(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

OutputFile::OutputFile(const std::string& path, Placement placement, bool standardOutputClosed) {
  buffer_.reserve(kBufferBytes);
  if (placement == Placement::Picture)
    OpenNew(path, false);
  else
    OpenAnswer(path, standardOutputClosed);
}

void OutputFile::OpenAnswer(const std::string& path, bool standardOutputClosed) {
  if (IsStandardStream(path)) {
    if (standardOutputClosed) return Fail(EBADF);
    return UseStandardOutput();
  }
  struct stat target {};
  const bool exists = stat(path.c_str(), &target) == 0;
  if (!exists && errno != ENOENT) return Fail(errno);
  if (exists) {
    struct stat out {};
    if (!standardOutputClosed && fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == target.st_dev &&
        out.st_ino == target.st_ino)
      return UseStandardOutput();
    if (!S_ISREG(target.st_mode)) return OpenInPlace(path, false);
  }
  const std::optional<std::string> final = FinalName(path);
  if (!final) return Fail(errno);
  if (exists) {
    // A name the kernel resolves by itself, as /proc/self/fd/N does, has no
    // folder to make the new file in.
    struct stat named {};
    if (lstat(final->c_str(), &named) != 0 || named.st_dev != target.st_dev ||
        named.st_ino != target.st_ino)
      return OpenInPlace(path, true);
    if (target.st_nlink > 1) return OpenInPlace(*final, true);
  }
  OpenNew(*final, true);
}

void OutputFile::UseStandardOutput() {
  fd_ = STDOUT_FILENO;
  struct stat info {};
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return;
  // Where the answer begins: the end, for a file opened to append to.
  const int flags = fcntl(fd_, F_GETFL);
  const off_t start =
      flags >= 0 && (flags & O_APPEND) != 0 ? info.st_size : lseek(fd_, 0, SEEK_CUR);
  if (start < 0) return;
  cutBackTo_ = start;
  CutBackOnSignal(fd_, start);
}

void OutputFile::OpenInPlace(const std::string& path, bool truncate) {
  fd_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0));
  if (fd_ < 0) return Fail(errno);
  ownsFd_ = true;
  if (truncate && IsRegular(fd_)) {
    cutBackTo_ = 0;
    CutBackOnSignal(fd_, 0);
  }
}

void OutputFile::OpenNew(const std::string& finalPath, bool isAnswer) {
  struct stat old {};
  const bool replacing = isAnswer && lstat(finalPath.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // A file to replace is made private at first, and given the old one's
  // permissions before a byte of the answer is in it.
  const int fd =
      MakeTemporary(FolderOf(finalPath), replacing ? 0600 : 0666, temporaryPath_, removal_);
  if (fd < 0) {
    const int failure = errno;
    if (replacing && (failure == EACCES || failure == EPERM))
      return OpenInPlace(finalPath, true);  // a writable file in a folder that is not
    return Fail(failure);
  }
  fd_ = fd;
  ownsFd_ = true;
  finalPath_ = finalPath;
  if (replacing && !KeepOwnerAndMode(fd_, old)) Fail(errno);
}

OutputFile::~OutputFile() {
  if (!committed_ && cutBackTo_) {
    [[maybe_unused]] const int cut = ftruncate(fd_, *cutBackTo_);
  }
  if (cutBackTo_) NoCutBackOnSignal();
  if (fd_ >= 0 && ownsFd_) close(fd_);
  if (!committed_ && !temporaryPath_.empty()) unlink(temporaryPath_.c_str());
  removal_.Drop();
}

void OutputFile::Fail(int number) {
  if (error_) return;
  error_ = std::strerror(number);
  readerGone_ = number == EPIPE;
}

void OutputFile::Write(std::string_view text) {
  if (error_) return;
  buffer_ += text;
  if (buffer_.size() >= kBufferBytes) Flush();
}

void OutputFile::Flush() {
  if (!console::WriteAll(fd_, buffer_)) Fail(errno);
  buffer_.clear();
}

bool OutputFile::Commit() {
  if (!error_) Flush();
  const bool regular = !temporaryPath_.empty() || cutBackTo_.has_value();
  // Some file systems cannot sync, and say so with EINVAL: nothing is lost.
  if (!error_ && regular && fsync(fd_) != 0 && errno != EINVAL) Fail(errno);
  if (!error_ && !temporaryPath_.empty() && rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0)
    Fail(errno);
  if (error_) return false;  // the destructor removes the temporary file, or cuts back
  committed_ = true;
  removal_.Drop();
  if (cutBackTo_) NoCutBackOnSignal();
  if (!finalPath_.empty()) SyncFolder(FolderOf(finalPath_));
  return true;
}

}  // namespace sprintova::slips
