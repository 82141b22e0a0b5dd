#include "slips/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/file_descriptors.hpp"

namespace sprintova::slips {

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

// The permissions a new file gets from the user's umask, which mkstemp
// would narrow to the owner alone. Reading the umask sets it for a moment:
// the output is opened before any worker starts.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

OutputFile::OutputFile(const std::string& path) {
  buffer_.reserve(kBufferBytes);
  if (path == "-") {
    fd_ = STDOUT_FILENO;
    return;
  }
  path_ = path;
  std::vector<char> name(path.begin(), path.end());
  for (char c : std::string_view(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    Fail();
    return;
  }
  temporaryPath_ = name.data();
  if (fchmod(fd_, NewFileMode()) != 0) Fail();
}

OutputFile::~OutputFile() {
  if (fd_ >= 0 && fd_ != STDOUT_FILENO) close(fd_);
  if (!committed_ && !temporaryPath_.empty()) unlink(temporaryPath_.c_str());
}

void OutputFile::Fail() {
  if (!error_) error_ = std::strerror(errno);
}

void OutputFile::Write(std::string_view text) {
  if (error_) return;
  buffer_ += text;
  if (buffer_.size() >= kBufferBytes) Flush();
}

void OutputFile::Flush() {
  if (!console::WriteAll(fd_, buffer_)) Fail();
  buffer_.clear();
}

bool OutputFile::Commit() {
  if (!error_) Flush();
  if (error_ || path_.empty()) return !error_;
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 || rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    Fail();
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace sprintova::slips
