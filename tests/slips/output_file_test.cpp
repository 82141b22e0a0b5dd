/*
 * Writes answers through OutputFile into a temporary folder and looks at what the folder holds
 * before and after. The answer grows in a second file in the same folder, and Commit puts it in
 * the target's place; until then, and after a failure, the target keeps its old contents. Counting
 * the folder's entries shows whether that second file was left behind.
 */
#include "slips/output_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sprintova::slips {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name over the six X's, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "slips-output-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Set only once the folder exists; TearDown deletes whatever this names, with its contents.
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  // A file that cannot be opened reads as empty.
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

TEST_F(OutputFileTest, TheFileAppearsOnlyWhenComplete) {
  const fs::path target = folder / "answer.csv";
  {
    // The unnamed stream closes at the end of the statement, so the old answer is on disk before
    // the new one is begun.
    std::ofstream(target) << "the old answer\n";
    OutputFile out(target.string());
    ASSERT_FALSE(out.error());
    out.Write("a,b\n");
    out.Write(std::string(200000, 'x'));  // more than the buffer holds
    EXPECT_EQ(Contents(target), "the old answer\n");
    EXPECT_EQ(Entries(), 2u);  // the old file and the one being written
    ASSERT_TRUE(out.Commit());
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
    // Only the soft limit is lowered. An ordinary process may not raise its hard limit again, so
    // the destructor could not undo that.
    const rlimit lowered{bytes, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &lowered);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  // The limit and the handler belong to the whole process, so left in place they would reach the
  // tests that follow.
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
    // Made before out and therefore destroyed after it, so out also cleans up under the limit.
    const FileSizeLimit limit(1000);
    OutputFile out(target.string());
    ASSERT_FALSE(out.error());
    out.Write(std::string(200000, 'x'));  // more than the buffer holds: written at once
    // Write returns no result here; its failure is kept and makes Commit refuse.
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(out.error(), "File too large");
  }
  EXPECT_EQ(Contents(target), "the old answer\n");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, AnAnswerNeverCommittedLeavesNothingBehind) {
  const fs::path target = folder / "answer.csv";
  std::ofstream(target) << "the old answer\n";
  {
    // Without a Commit, the end of this block is what removes the unfinished file.
    OutputFile out(target.string());
    out.Write(std::string(200000, 'x'));
  }
  EXPECT_EQ(Contents(target), "the old answer\n");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, ANewFileGetsTheUsualPermissions) {
  const fs::path target = folder / "new.csv";
  // Sets a known mask, whatever the user's own is, and keeps the old one to put back. A usual 0666
  // less 022 gives 0644.
  const mode_t mask = umask(022);
  {
    OutputFile out(target.string());
    ASSERT_TRUE(out.Commit());
  }
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(OutputFileTest, AFolderThatIsNotThereIsAnError) {
  OutputFile out((folder / "no-such-folder" / "answer.csv").string());
  // The constructor does not throw; the error is there at once, and Commit may still be called and
  // returns false.
  ASSERT_TRUE(out.error());
  EXPECT_EQ(*out.error(), "No such file or directory");
  EXPECT_FALSE(out.Commit());
}

}  // namespace
}  // namespace sprintova::slips
