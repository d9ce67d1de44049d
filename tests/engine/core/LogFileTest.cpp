// The run's log on disk: every line of the run in the newest file, the last runs kept, a
// link in the file's place never followed.
#include "engine/core/LogFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct LogFileTest : ::testing::Test {
  fs::path folder = fs::temp_directory_path() / ("logfile-test-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(folder);
    eng::Debug::SetEchoToStderr(false);
  }
  void TearDown() override {
    eng::Debug::SetEchoToStderr(true);
    fs::remove_all(folder);
  }
  /// One run of the game: opens the log, logs a line naming the run, closes it.
  void Run(int n, int kept = eng::LogFile::kRunsKept) {
    std::string error;
    auto log = eng::LogFile::Open(folder.string(), error, kept);
    ASSERT_TRUE(log) << error;
    eng::Debug::LogWarning("run " + std::to_string(n));
  }
};

TEST_F(LogFileTest, EachRunWritesItsOwnFileAndTheLastRunsAreKept) {
  for (int n = 1; n <= 7; ++n) Run(n, 3);
  const fs::path newest = folder / eng::LogFile::kFileName;
  EXPECT_NE(Read(newest).find("[warning] run 7\n"), std::string::npos) << Read(newest);
  EXPECT_EQ(Read(newest).find("run 6"), std::string::npos);
  EXPECT_NE(Read(folder / "drive-and-park.log.1").find("run 6"), std::string::npos);
  EXPECT_NE(Read(folder / "drive-and-park.log.2").find("run 5"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "drive-and-park.log.3"));
  // Lines after the file is closed go nowhere near it.
  eng::Debug::Log("after the run");
  EXPECT_EQ(Read(newest).find("after the run"), std::string::npos);
}

TEST_F(LogFileTest, ALinkInTheLogsPlaceIsNotFollowed) {
  fs::create_directories(folder);
  const fs::path target = folder / "elsewhere.txt";
  { std::ofstream(target) << "keep me\n"; }
  // A link as the newest log is moved back as a link; the run writes a plain file of its own.
  fs::create_symlink(target, folder / eng::LogFile::kFileName);
  Run(1);
  EXPECT_EQ(Read(target), "keep me\n");
  EXPECT_TRUE(fs::is_symlink(folder / "drive-and-park.log.1"));

  EXPECT_FALSE(fs::is_symlink(folder / eng::LogFile::kFileName));
  EXPECT_NE(Read(folder / eng::LogFile::kFileName).find("run 1"), std::string::npos);
}

TEST_F(LogFileTest, AFolderThatCannotBeMadeIsAnErrorNotACrash) {
  fs::create_directories(folder);
  { std::ofstream(folder / "file") << "x"; }
  std::string error;
  EXPECT_FALSE(eng::LogFile::Open((folder / "file" / "logs").string(), error));
  EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
}

}  // namespace
