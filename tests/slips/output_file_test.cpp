#include "slips/output_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST_F(OutputFileTest, TheFileAppearsOnlyWhenComplete) {
  const fs::path target = folder / "answer.csv";
  {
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

TEST_F(OutputFileTest, AnAnswerNeverCommittedLeavesNothingBehind) {
  const fs::path target = folder / "answer.csv";
  std::ofstream(target) << "the old answer\n";
  {
    OutputFile out(target.string());
    out.Write(std::string(200000, 'x'));
  }
  EXPECT_EQ(Contents(target), "the old answer\n");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, ANewFileGetsTheUsualPermissions) {
  const fs::path target = folder / "new.csv";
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
  ASSERT_TRUE(out.error());
  EXPECT_EQ(*out.error(), "No such file or directory");
  EXPECT_FALSE(out.Commit());
}

}  // namespace
}  // namespace sprintova::slips
