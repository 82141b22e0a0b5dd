#include "slips/files/output_file.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "process/descriptors.hpp"
#include "process/signals.hpp"
#include "slips/options.hpp"

namespace sprintova::slips {

// The answer's file and a picture for each worker, guarded at once.
static_assert(kMostJobs + 1 <= process::kMostRemovedOnSignal);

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

std::string NameIn(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name that the symbolic links at `path` lead to, followed as open()
// follows them, or `path` itself where it is no link; the last name in the
// chain need not exist.
process::Result<std::string> FinalName(std::string path) {
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return path;
      return process::SystemFailure(errno);
    }
    if (!S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return process::SystemFailure(errno);
    target.resize(static_cast<std::size_t>(length));
    path = target.starts_with('/') ? target : FolderOf(path) + "/" + target;
  }
  return process::SystemFailure(ELOOP);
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

// Makes a temporary file in the folder open at `folderFd` under a name
// that nothing has yet, into `name`, and keeps a path to it where a signal's
// handler removes it from, in `path`: the whole path, or where that would
// pass the longest path the system takes, the same file through the
// folder's descriptor. The file is made relative to the folder, so that a
// final name near that longest path still takes a temporary one. The end
// signals are held meanwhile, and nothing is allocated, so that the
// handler, which waits for a claimed file to be made, never waits for its
// own thread or for a lock it interrupted. Its descriptor; on a failure,
// `name` and `path` are left empty.
process::Result<int> MakeTemporary(int folderFd, const std::string& folder, mode_t mode,
                                   std::string& name, std::string& path,
                                   process::RemovedOnSignal& removal) {
  name = std::string(kTemporaryStart) + std::string(kTemporaryLetters, 'X') +
         std::string(kTemporaryEnd);
  path = folder + "/" + name;
  if (path.size() >= PATH_MAX) path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
  const auto lettersOf = [](std::string& text) {
    return std::span<char>(text.data() + text.size() - kTemporaryEnd.size() - kTemporaryLetters,
                           kTemporaryLetters);
  };
  const std::span<char> letters = lettersOf(name), pathLetters = lettersOf(path);
  int failure = EINTR;  // an end signal claimed the removal first
  {
    const process::EndSignalsHeld held;
    if (removal.Claim()) {
      for (int attempt = 0; attempt < 100; ++attempt) {
        FillRandomly(letters);
        std::copy(letters.begin(), letters.end(), pathLetters.begin());
        const int fd = openat(folderFd, name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
          removal.Hold(path.c_str());
          return fd;
        }
        if (errno != EEXIST) break;
      }
      failure = errno;
      removal.Drop();
    }
  }
  name.clear();
  path.clear();
  return process::SystemFailure(failure);
}

// The owner and group of `old` where the process may give them (else the
// group alone, where the process belongs to it), and its permissions: the
// set-id bits only with the owner kept.
process::Result<void> KeepOwnerAndMode(int fd, const struct stat& old) {
  const bool ownerKept = fchown(fd, old.st_uid, old.st_gid) == 0;
  if (!ownerKept) {
    [[maybe_unused]] const int group = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  if (fchmod(fd, old.st_mode & (ownerKept ? 07777 : 0777)) != 0)
    return process::SystemFailure(errno);
  return {};
}

// The extended attributes of the file at `old` (its access lists and
// security labels among them) given to the new file at `fd`: false where
// one of them cannot be, and the new file would stand for the old one
// without it.
bool KeepExtendedAttributes(int fd, const std::string& old) {
  std::vector<char> names;
  for (;;) {
    const ssize_t size = llistxattr(old.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP;  // a file system without them
    names.resize(static_cast<std::size_t>(size));
    const ssize_t listed = llistxattr(old.c_str(), names.data(), names.size());
    if (listed >= 0) {
      names.resize(static_cast<std::size_t>(listed));
      break;
    }
    if (errno != ERANGE) return false;  // the list grew meanwhile: ask again
  }
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    const ssize_t size = lgetxattr(old.c_str(), name, nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = lgetxattr(old.c_str(), name, value.data(), value.size());
    if (got < 0 || fsetxattr(fd, name, value.data(), static_cast<std::size_t>(got), 0) != 0)
      return false;
  }
  return true;
}

// Whether the folder refuses to let a new file take the old one's name: a
// sticky folder (as /tmp is) lets only the owner of the file or of the
// folder replace it, though anyone may write a file they may write.
bool RenameRefused(int folderFd, const struct stat& old) {
  struct stat folder {};
  if (fstat(folderFd, &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return false;
  const uid_t user = geteuid();
  return user != 0 && old.st_uid != user && folder.st_uid != user;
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

process::Failure TheLogItself() {
  return {"is the log being read, which an answer written over it in place would lose"};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(int fd) {
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

process::Result<std::unique_ptr<OutputFile>> OutputFile::Open(const std::string& path,
                                                              Placement placement,
                                                              bool standardOutputClosed,
                                                              std::optional<FileIdentity> log) {
  std::unique_ptr<OutputFile> file(new OutputFile(log));
  const process::Result<void> opened = placement == Placement::Picture
                                           ? file->OpenNew(path, false)
                                           : file->OpenAnswer(path, standardOutputClosed);
  if (!opened.ok()) return opened.failure();  // what was made is undone as `file` goes
  return file;
}

OutputFile::OutputFile(std::optional<FileIdentity> log) : log_(log) {
  buffer_.reserve(kBufferBytes);
}

process::Result<void> OutputFile::OpenAnswer(const std::string& path, bool standardOutputClosed) {
  if (IsStandardStream(path)) {
    if (standardOutputClosed) return process::SystemFailure(EBADF);
    return UseStandardOutput();
  }
  struct stat target {};
  const bool exists = stat(path.c_str(), &target) == 0;
  if (!exists && errno != ENOENT) return process::SystemFailure(errno);
  if (exists) {
    struct stat out {};
    if (!standardOutputClosed && fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == target.st_dev &&
        out.st_ino == target.st_ino)
      return UseStandardOutput();
    // As the shell's `>` does: a file the user may not write is not
    // replaced by one that they may, even in a folder they may write.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
      return process::SystemFailure(errno);
    if (!S_ISREG(target.st_mode)) return OpenInPlace(path, false);
  }
  const process::Result<std::string> final = FinalName(path);
  if (!final.ok()) return final.failure();
  if (exists) {
    // A name the kernel resolves by itself, as /proc/self/fd/N does, has no
    // folder to make the new file in.
    struct stat named {};
    if (lstat(final->c_str(), &named) != 0 || named.st_dev != target.st_dev ||
        named.st_ino != target.st_ino)
      return OpenInPlace(path, true);
    if (target.st_nlink > 1) return OpenInPlace(*final, true);
  }
  return OpenNew(*final, true);
}

process::Result<void> OutputFile::UseStandardOutput() {
  fd_ = STDOUT_FILENO;
  struct stat info {};
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return {};
  const int flags = fcntl(fd_, F_GETFL);
  const bool appending = flags >= 0 && (flags & O_APPEND) != 0;
  if (!appending && log_ == FileIdentity{info.st_dev, info.st_ino}) return TheLogItself();
  // What a failed answer leaves: the file as long as it was, and whatever
  // it held beyond where the answer began. A file opened to append to is
  // written at its end, whatever the offset; one opened to read and write
  // (`1<>file`) is written over from the offset, and its bytes past what
  // the answer reached must not go with it.
  const off_t offset = appending ? info.st_size : lseek(fd_, 0, SEEK_CUR);
  if (offset < 0) return {};
  const off_t start = std::max(offset, info.st_size);
  cutBackTo_ = start;
  process::CutBackOnSignal(fd_, start);
  return {};
}

process::Result<void> OutputFile::OpenInPlace(const std::string& path, bool truncate) {
  fd_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return process::SystemFailure(errno);
  ownsFd_ = true;
  if (log_ && log_ == IdentityOf(fd_)) return TheLogItself();
  if (truncate && IsRegular(fd_)) {
    if (ftruncate(fd_, 0) != 0) return process::SystemFailure(errno);
    cutBackTo_ = 0;
    process::CutBackOnSignal(fd_, 0);
  }
  return {};
}

process::Result<void> OutputFile::OpenNew(const std::string& finalPath, bool isAnswer) {
  struct stat old {};
  const bool replacing = isAnswer && lstat(finalPath.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const std::string folder = FolderOf(finalPath);
  folderFd_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) return process::SystemFailure(errno);
  if (replacing && RenameRefused(folderFd_, old)) return OpenInPlace(finalPath, true);
  // A file to replace is made private at first, and given the old one's
  // permissions before a byte of the answer is in it.
  const process::Result<int> made = MakeTemporary(folderFd_, folder, replacing ? 0600 : 0666,
                                                  temporaryName_, temporaryPath_, removal_);
  if (!made.ok()) {
    const int failure = made.failure().systemError;
    if (replacing && (failure == EACCES || failure == EPERM))
      return OpenInPlace(finalPath, true);  // a writable file in a folder that is not
    return made.failure();
  }
  fd_ = *made;
  ownsFd_ = true;
  finalPath_ = finalPath;
  finalName_ = NameIn(finalPath);
  if (replacing)
    if (const process::Result<void> kept = KeepOwnerAndMode(fd_, old); !kept.ok()) return kept;
  if (replacing && !KeepExtendedAttributes(fd_, finalPath)) {
    // What the old file carries cannot all go onto a new one: the old
    // file is written itself.
    DropTemporary();
    return OpenInPlace(finalPath, true);
  }
  return {};
}
void OutputFile::DropTemporary() {
  close(fd_);
  fd_ = -1;
  ownsFd_ = false;
  unlinkat(folderFd_, temporaryName_.c_str(), 0);
  removal_.Drop();
  temporaryName_.clear();
  temporaryPath_.clear();
  finalPath_.clear();
  finalName_.clear();
}

OutputFile::~OutputFile() {
  if (!committed_ && cutBackTo_) {
    [[maybe_unused]] const int cut = ftruncate(fd_, *cutBackTo_);
  }
  if (cutBackTo_) process::NoCutBackOnSignal();
  if (fd_ >= 0 && ownsFd_) close(fd_);
  if (!committed_ && !temporaryName_.empty()) unlinkat(folderFd_, temporaryName_.c_str(), 0);
  removal_.Drop();
  if (folderFd_ >= 0) close(folderFd_);
}

process::Result<void> OutputFile::Failed(process::Failure failure) {
  if (!failure_) failure_ = std::move(failure);
  return *failure_;
}

process::Result<void> OutputFile::Write(std::string_view text) {
  if (failure_) return *failure_;
  if (buffer_.size() + text.size() < kBufferBytes) {
    buffer_ += text;
    return {};
  }
  // A text as long as the buffer, such as a row of a header of millions of
  // columns, is written as it is, not copied into the buffer first.
  if (const process::Result<void> flushed = Flush(); !flushed.ok()) return flushed;
  if (text.size() < kBufferBytes) {
    buffer_ += text;
    return {};
  }
  if (!process::WriteAll(fd_, text)) return Failed(process::SystemFailure(errno));
  return {};
}

process::Result<void> OutputFile::Flush() {
  const bool written = process::WriteAll(fd_, buffer_);
  const int failure = errno;
  buffer_.clear();
  if (!written) return Failed(process::SystemFailure(failure));
  return {};
}

process::Result<void> OutputFile::Commit() {
  if (failure_) return *failure_;  // the destructor removes the temporary file, or cuts back
  if (const process::Result<void> flushed = Flush(); !flushed.ok()) return flushed;
  const bool regular = !temporaryName_.empty() || cutBackTo_.has_value();
  // Some file systems cannot sync, and say so with EINVAL: nothing is lost.
  if (regular && fsync(fd_) != 0 && errno != EINVAL) return Failed(process::SystemFailure(errno));
  if (!temporaryName_.empty() &&
      renameat(folderFd_, temporaryName_.c_str(), folderFd_, finalName_.c_str()) != 0)
    return Failed(process::SystemFailure(errno));
  committed_ = true;
  removal_.Drop();
  if (cutBackTo_) process::NoCutBackOnSignal();
  if (!finalPath_.empty()) SyncFolder(FolderOf(finalPath_));
  return {};
}

}  // namespace sprintova::slips
