#pragma once
// Where the answer and the pictures go. A named file is written under a
// short temporary name of its own, sprintova-slips-XXXXXX.part, in the
// folder where it is to stand (made relative to the folder, so that a name
// near the longest path still takes one), made with O_EXCL|O_NOFOLLOW so
// that nothing planted there is written through, and renamed into place
// once complete and synced: a failed or interrupted run leaves the old
// file, or none, and never half of one.
//
// The answer follows a symbolic link: the new file goes beside the link's
// final target, and the link stays. A file it replaces keeps its
// permissions, its extended attributes (access lists, security labels),
// and its owner and group where the process may give them. A file that
// the user may not write is refused, as the shell's `>` refuses it. It is
// written in place, as `>` would, wherever a new file cannot stand for the
// old one: on standard output (also when FILE names it, as /dev/stdout
// does); to a FILE that is no regular file (a device, a FIFO, a terminal);
// to a regular file with other hard links, which would lose it; to one
// whose extended attributes a new file cannot take; to one in a folder
// where no new file may be made, or that lets no new file take its name (a
// sticky folder, for another user's file). The log itself is never
// written over in place: such an answer is refused. A run that fails, or
// is ended by a signal, then cuts a regular file back to what it held
// before the answer: nothing, for a FILE; for standard output, its length
// before, and whatever it held past where the answer reached. What went to
// a pipe, a terminal or a device stays.
//
// A picture replaces whatever has its name, a symbolic link itself
// included, as a new file of the user's permissions, and is never written
// in place.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "process/end_registry.hpp"
#include "process/failure.hpp"

namespace sprintova::slips {

// Where the answer goes, as the program sees it: text as the rows come,
// then put in place once complete. A failure is the system's reason, its
// systemError EPIPE where the reader of a pipe has gone, as when the answer
// goes to `head`: the end of the run, but no fault of its own. Once one
// call has failed, every later one fails the same way.
class AnswerOutput {
 public:
  virtual ~AnswerOutput() = default;

  virtual process::Result<void> Write(std::string_view text) = 0;
  // Writes what is held and puts the answer in place.
  virtual process::Result<void> Commit() = 0;
};

// A file as the system knows it, whatever names it has.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Of the file open at `fd`; nullopt for none.
std::optional<FileIdentity> IdentityOf(int fd);

enum class Placement {
  Answer,   // "-" is standard output; written in place where it must be
  Picture,  // always a new file, renamed over whatever has the name
};

class OutputFile final : public AnswerOutput {
 public:
  // `standardOutputClosed`: standard output was closed when the program
  // started, and "-" cannot be written. `log`: the file the answer is made
  // from, which is never written over in place, since a run that failed or
  // was ended would lose it. A failure leaves nothing behind.
  static process::Result<std::unique_ptr<OutputFile>> Open(
      const std::string& path, Placement placement, bool standardOutputClosed = false,
      std::optional<FileIdentity> log = std::nullopt);
  // Unless committed: removes the temporary file, or cuts a regular file
  // written in place back.
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Buffers `text`; writes whenever the buffer fills.
  process::Result<void> Write(std::string_view text) override;
  // Writes what is buffered, syncs a regular file and, for a new file,
  // puts it in place.
  process::Result<void> Commit() override;

  // Whether the answer is written in place (tests ask).
  bool inPlace() const { return temporaryName_.empty() && fd_ >= 0; }

 private:
  explicit OutputFile(std::optional<FileIdentity> log);

  process::Result<void> OpenAnswer(const std::string& path, bool standardOutputClosed);
  // The answer keeps the old file's permissions and owner, and is written
  // in place where the folder takes no new file; a picture does neither.
  process::Result<void> OpenNew(const std::string& finalPath, bool isAnswer);
  process::Result<void> OpenInPlace(const std::string& path, bool truncate);
  process::Result<void> UseStandardOutput();
  // The new file given up, for the old one to be written in place.
  void DropTemporary();
  process::Result<void> Flush();
  // Keeps the first failure, which every later call gives again.
  process::Result<void> Failed(process::Failure failure);

  std::optional<FileIdentity> log_;
  int fd_ = -1;
  bool ownsFd_ = false;             // not standard output
  int folderFd_ = -1;               // where a new file is made
  std::string finalPath_;           // of a new file
  std::string finalName_;           // its name in its folder
  std::string temporaryName_;       // of a new file, in the same folder
  std::string temporaryPath_;       // the same, for the signal's handler
  std::optional<off_t> cutBackTo_;  // a regular file written in place
  std::string buffer_;
  std::optional<process::Failure> failure_;
  bool committed_ = false;
  process::RemovedOnSignal removal_;
};

}  // namespace sprintova::slips
