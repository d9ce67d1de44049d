// The data folder a run claims: one running copy per folder, whatever is removed from it, and
// the temporary files of an interrupted save cleared once the folder is held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/DataFolder.h"

namespace eng::test {
namespace {
namespace fs = std::filesystem;

class DataFolders : public ::testing::Test {
 protected:
  DataFolders() {
    std::random_device rd;
    dir = (fs::temp_directory_path() / ("data-folder-" + std::to_string(rd()) + std::to_string(rd()))).string();
  }
  ~DataFolders() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const std::string& name) { std::ofstream(dir + "/" + name) << "x"; }
  std::string dir;
  std::string error;
};

TEST_F(DataFolders, ASecondClaimFailsEvenWithEveryFileOfTheFolderRemoved) {
  auto first = DataFolder::Claim(dir, "", error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(DataFolder::Claim(dir, "", error));
  EXPECT_EQ(error, "another running copy of the game is using it");
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  EXPECT_FALSE(DataFolder::Claim(dir, "", error)) << "removing a file freed the folder";
  first.reset();
  EXPECT_TRUE(DataFolder::Claim(dir, "", error)) << error;
}

TEST_F(DataFolders, TheClaimRemovesWhatAnInterruptedSaveLeftAndNothingElse) {
  fs::create_directories(dir + "/sub");
  const std::vector<std::string> stale = {"SavedGame.json.tmp-0123456789abcdef", "prefs.json.tmp-ffffffffffffffff"};
  const std::vector<std::string> kept = {"SavedGame.json", "SavedGame.json.tmp-0123", "notes.tmp-0123456789abcdeg",
                                         "SavedGame.json.tmp-0123456789ABCDEF", ".tmp-0123456789abcdef",
                                         "sub/SavedGame.json.tmp-0123456789abcdef"};
  for (const auto& name : stale) Write(name);
  for (const auto& name : kept) Write(name);
  // A link under a temporary name goes; what it points to stays.
  fs::create_symlink(dir + "/SavedGame.json", dir + "/SavedGame.json.tmp-00000000deadbeef");

  auto other = DataFolder::Claim(dir, "", error);
  ASSERT_TRUE(other) << error;
  for (const auto& name : stale) Write(name);  // the running copy's own saves in progress
  EXPECT_FALSE(DataFolder::Claim(dir, "", error));
  for (const auto& name : stale) EXPECT_TRUE(fs::exists(dir + "/" + name)) << "another copy's file went: " << name;
  other.reset();

  auto claim = DataFolder::Claim(dir, "", error);
  ASSERT_TRUE(claim) << error;
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir + "/" + name)) << name;
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/SavedGame.json.tmp-00000000deadbeef")));
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir + "/" + name)) << name;
}

}  // namespace
}  // namespace eng::test
