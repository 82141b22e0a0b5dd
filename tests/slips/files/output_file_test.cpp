#include "slips/files/output_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace sprintova::slips {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "slips-output-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string Contents(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::size_t Entries() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
  }

  fs::path folder;
};

// The file opened at `path`, or null with the failure said.
std::unique_ptr<OutputFile> Opened(const fs::path& path, Placement placement = Placement::Answer,
                                   std::optional<FileIdentity> log = std::nullopt) {
  process::Result<std::unique_ptr<OutputFile>> file =
      OutputFile::Open(path.string(), placement, false, log);
  if (file.ok()) return std::move(*file);
  ADD_FAILURE() << path << ": " << file.failure().message;
  return nullptr;
}

// The message of a failed step, "" for none: what a test compares.
std::string FailureOf(const process::Result<void>& step) {
  return step.ok() ? "" : step.failure().message;
}

TEST_F(OutputFileTest, TheFileAppearsOnlyWhenComplete) {
  const fs::path target = folder / "answer.csv";
  {
    std::ofstream(target) << "the old answer\n";
    const std::unique_ptr<OutputFile> out = Opened(target);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(FailureOf(out->Write("a,b\n")), "");
    ASSERT_EQ(FailureOf(out->Write(std::string(200000, 'x'))), "");  // more than the buffer holds
    EXPECT_EQ(Contents(target), "the old answer\n");
    EXPECT_EQ(Entries(), 2u);  // the old file and the one being written
    ASSERT_EQ(FailureOf(out->Commit()), "");
  }
  EXPECT_EQ(Contents(target), "a,b\n" + std::string(200000, 'x'));
  EXPECT_EQ(Entries(), 1u);
}

// Writes past this many bytes of a file fail, as on a full disk, for as
// long as it lives: the process's file size limit, with SIGXFSZ ignored so
// that a write past it fails instead of ending the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    const rlimit lowered{bytes, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &lowered);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(OutputFileTest, AWriteThatFailsIsNeverPutInPlace) {
  const fs::path target = folder / "answer.csv";
  std::ofstream(target) << "the old answer\n";
  {
    const FileSizeLimit limit(1000);
    const std::unique_ptr<OutputFile> out = Opened(target);
    ASSERT_NE(out, nullptr);
    // More than the buffer holds: written at once, and failing.
    EXPECT_EQ(FailureOf(out->Write(std::string(200000, 'x'))), "File too large");
    // Nothing after a failure goes on as if it had not been.
    EXPECT_EQ(FailureOf(out->Write("more\n")), "File too large");
    const process::Result<void> committed = out->Commit();
    EXPECT_EQ(FailureOf(committed), "File too large");
    EXPECT_EQ(committed.failure().systemError, EFBIG);
  }
  EXPECT_EQ(Contents(target), "the old answer\n");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, AnAnswerNeverCommittedLeavesNothingBehind) {
  const fs::path target = folder / "answer.csv";
  std::ofstream(target) << "the old answer\n";
  {
    const std::unique_ptr<OutputFile> out = Opened(target);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(FailureOf(out->Write(std::string(200000, 'x'))), "");
  }
  EXPECT_EQ(Contents(target), "the old answer\n");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, ANewFileGetsTheUsualPermissions) {
  const fs::path target = folder / "new.csv";
  const mode_t mask = umask(022);
  {
    const std::unique_ptr<OutputFile> out = Opened(target);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(FailureOf(out->Commit()), "");
  }
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// Where an answer for a path goes, by what the path is: a new file put in
// place of the final name, or the old file written in place.
struct PlacementCase {
  const char* what;
  std::function<void(const fs::path& folder)> prepare;
  const char* path;       // under the folder
  const char* holder;     // the name whose file holds the answer afterwards
  bool inPlace;           // the old file itself is written
  const char* linkStays;  // a symbolic link left as it was, or null
};

const PlacementCase kPlacements[] = {
    {"a new file", [](const fs::path&) {}, "answer.csv", "answer.csv", false, nullptr},
    {"a file replaced", [](const fs::path& f) { std::ofstream(f / "answer.csv") << "old\n"; },
     "answer.csv", "answer.csv", false, nullptr},
    {"a symbolic link: its target replaced",
     [](const fs::path& f) {
       fs::create_directory(f / "real");
       std::ofstream(f / "real" / "answer.csv") << "old\n";
       fs::create_symlink("real/answer.csv", f / "link.csv");
     },
     "link.csv", "real/answer.csv", false, "link.csv"},
    {"a link to a link in another folder",
     [](const fs::path& f) {
       fs::create_directory(f / "real");
       fs::create_directory(f / "links");
       std::ofstream(f / "real" / "answer.csv") << "old\n";
       fs::create_symlink("../real/answer.csv", f / "links" / "inner.csv");
       fs::create_symlink("links/inner.csv", f / "outer.csv");
     },
     "outer.csv", "real/answer.csv", false, "outer.csv"},
    {"a symbolic link to nothing: its target made",
     [](const fs::path& f) { fs::create_symlink("made.csv", f / "dangling.csv"); }, "dangling.csv",
     "made.csv", false, "dangling.csv"},
    {"a file with another hard link: both names keep it",
     [](const fs::path& f) {
       std::ofstream(f / "answer.csv") << "old\n";
       fs::create_hard_link(f / "answer.csv", f / "other-name.csv");
     },
     "answer.csv", "other-name.csv", true, nullptr},
    {"a name of 250 bytes, as long as a folder allows but for 5", [](const fs::path&) {}, nullptr,
     nullptr, false, nullptr},
};

TEST_F(OutputFileTest, TheAnswerGoesWhereTheShellWouldPutIt) {
  const std::string longName = std::string(246, 'n') + ".csv";
  for (const PlacementCase& c : kPlacements) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directory(folder);
    c.prepare(folder);
    const fs::path target = folder / (c.path ? c.path : longName);
    const auto linkBefore = c.linkStays ? fs::read_symlink(folder / c.linkStays) : fs::path();
    {
      const std::unique_ptr<OutputFile> out = Opened(target);
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(out->inPlace(), c.inPlace);
      ASSERT_EQ(FailureOf(out->Write("the answer\n")), "");
      ASSERT_EQ(FailureOf(out->Commit()), "");
    }
    EXPECT_EQ(Contents(folder / (c.holder ? c.holder : longName)), "the answer\n");
    if (c.linkStays) {
      EXPECT_TRUE(fs::is_symlink(folder / c.linkStays));
      EXPECT_EQ(fs::read_symlink(folder / c.linkStays), linkBefore);
    }
    // Nothing left beside it: no temporary file.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find("sprintova-slips-"), std::string::npos)
          << entry.path();
  }
}

TEST_F(OutputFileTest, AReplacedFileKeepsItsPermissionsAndOwner) {
  const fs::path target = folder / "private.csv";
  std::ofstream(target) << "old\n";
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  // Another user's file, where the test may make one (as root).
  const bool root = geteuid() == 0;
  const uid_t owner = root ? 65534 : geteuid();
  const gid_t group = root ? 65534 : getegid();
  if (root) {
    ASSERT_EQ(chown(target.c_str(), owner, group), 0);
  }
  {
    const mode_t mask = umask(0);  // a new file would be 0666
    const std::unique_ptr<OutputFile> out = Opened(target);
    umask(mask);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(FailureOf(out->Write("new\n")), "");
    ASSERT_EQ(FailureOf(out->Commit()), "");
  }
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_uid, owner);
  EXPECT_EQ(info.st_gid, group);
  EXPECT_EQ(Contents(target), "new\n");
}

TEST_F(OutputFileTest, AFailedAnswerWrittenInPlaceLeavesNoHalfAnswer) {
  const fs::path target = folder / "answer.csv";
  std::ofstream(target) << "the old answer\n";
  fs::create_hard_link(target, folder / "other-name.csv");  // so written in place
  {
    const FileSizeLimit limit(100000);
    const std::unique_ptr<OutputFile> out = Opened(target);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(out->inPlace());
    // More than the buffer holds: written.
    ASSERT_EQ(FailureOf(out->Write(std::string(80000, 'x'))), "");
    EXPECT_EQ(fs::file_size(target), 80000u);
    EXPECT_EQ(FailureOf(out->Write(std::string(80000, 'x'))), "File too large");
    EXPECT_EQ(FailureOf(out->Commit()), "File too large");
  }
  EXPECT_EQ(fs::file_size(target), 0u);
}

// The log the answer is made from, under another name: written in place
// (it has another hard link), a failed or ended run would lose it.
TEST_F(OutputFileTest, TheLogIsNeverWrittenOverInPlace) {
  const fs::path log = folder / "log.csv", link = folder / "link.csv";
  std::ofstream(log) << "date,ET\n";
  fs::create_hard_link(log, link);
  const int logFd = open(log.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(logFd, 0);
  for (const fs::path& target : {log, link}) {
    SCOPED_TRACE(target.filename().string());
    const process::Result<std::unique_ptr<OutputFile>> out =
        OutputFile::Open(target.string(), Placement::Answer, false, IdentityOf(logFd));
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.failure().message,
              "is the log being read, which an answer written over it in place would lose");
  }
  EXPECT_EQ(Contents(log), "date,ET\n");
  EXPECT_EQ(fs::hard_link_count(log), 2u);
  // Alone, the log is replaced by a new file once the answer is complete,
  // and stays whole until then.
  fs::remove(link);
  {
    const std::unique_ptr<OutputFile> out = Opened(log, Placement::Answer, IdentityOf(logFd));
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(out->inPlace());
    ASSERT_EQ(FailureOf(out->Write("the answer\n")), "");
    EXPECT_EQ(Contents(log), "date,ET\n");
    ASSERT_EQ(FailureOf(out->Commit()), "");
  }
  EXPECT_EQ(Contents(log), "the answer\n");
  close(logFd);
}

TEST_F(OutputFileTest, AReplacedFileKeepsItsExtendedAttributes) {
  const fs::path target = folder / "answer.csv";
  std::ofstream(target) << "old\n";
  if (setxattr(target.c_str(), "user.sprintova", "kept", 4, 0) != 0)
    GTEST_SKIP() << "no user attributes on this file system";
  {
    const std::unique_ptr<OutputFile> out = Opened(target);
    ASSERT_NE(out, nullptr);
    ASSERT_FALSE(out->inPlace());
    ASSERT_EQ(FailureOf(out->Write("new\n")), "");
    ASSERT_EQ(FailureOf(out->Commit()), "");
  }
  char value[16] = {};
  ASSERT_EQ(getxattr(target.c_str(), "user.sprintova", value, sizeof value), 4);
  EXPECT_EQ(std::string(value, 4), "kept");
  EXPECT_EQ(Contents(target), "new\n");
}

// A final name whose path is as long as the system takes, save for a few
// bytes: the temporary name beside it would pass that length as a path.
TEST_F(OutputFileTest, APathNearTheLongestTakesATemporaryNameToo) {
  fs::path deep = folder;
  while (deep.string().size() + 250 < PATH_MAX - 10) {
    deep /= std::string(200, 'd');
    fs::create_directory(deep);
  }
  const std::size_t rest = PATH_MAX - 10 - deep.string().size();
  deep /= std::string(rest, 'e');
  fs::create_directory(deep);
  const fs::path target = deep / "a.csv";
  ASSERT_LT(target.string().size(), static_cast<std::size_t>(PATH_MAX));
  ASSERT_GT((deep / "sprintova-slips-XXXXXX.part").string().size(),
            static_cast<std::size_t>(PATH_MAX));
  for (const char* old : {"", "old\n"}) {
    if (*old != '\0') std::ofstream(target) << old;
    const std::unique_ptr<OutputFile> out = Opened(target);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(FailureOf(out->Write("the answer\n")), "");
    ASSERT_EQ(FailureOf(out->Commit()), "");
    EXPECT_EQ(Contents(target), "the answer\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(deep), {}), 1);
  }
}

TEST_F(OutputFileTest, APictureReplacesALinkAtItsNameAndNeverWritesThroughIt) {
  const fs::path elsewhere = folder / "elsewhere.txt";
  std::ofstream(elsewhere) << "not to be touched\n";
  fs::create_symlink(elsewhere, folder / "row-1.svg");
  {
    const std::unique_ptr<OutputFile> picture = Opened(folder / "row-1.svg", Placement::Picture);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(FailureOf(picture->Write("<svg/>\n")), "");
    ASSERT_EQ(FailureOf(picture->Commit()), "");
  }
  EXPECT_FALSE(fs::is_symlink(folder / "row-1.svg"));
  EXPECT_EQ(Contents(folder / "row-1.svg"), "<svg/>\n");
  EXPECT_EQ(Contents(elsewhere), "not to be touched\n");
}

TEST_F(OutputFileTest, AFolderThatIsNotThereIsAnError) {
  const process::Result<std::unique_ptr<OutputFile>> out =
      OutputFile::Open((folder / "no-such-folder" / "answer.csv").string(), Placement::Answer);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.failure().message, "No such file or directory");
  EXPECT_EQ(out.failure().systemError, ENOENT);
}

}  // namespace
}  // namespace sprintova::slips
