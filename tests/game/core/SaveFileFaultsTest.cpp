// What the save file survives: unreadable files, failed writes, interrupted saves, and
// scenes launched directly.
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "tests/game/core/SaveFixture.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

struct Unreadable {
  const char* what;
  std::string text;
};

// Test listings name the case instead of dumping its bytes.
void PrintTo(const Unreadable& u, std::ostream* os) { *os << u.what; }

class UnreadableFile : public SaveFixture, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableFile, IsKeptAsCorruptAndTheGameStartsFresh) {
  Launch();
  SaveSomeProgress();
  std::string good = Read(SavePath());
  std::string bad = GetParam().text;
  if (bad == "<truncated>") bad = good.substr(0, good.size() / 2);
  Write(SavePath(), bad);
  Write(SavePath() + ".corrupt", "an older unreadable file");

  Launch();
  EXPECT_EQ(Read(SavePath() + ".corrupt"), bad) << "the unreadable file is kept, replacing the older one";
  int warning = LineOf("kept it as " + SavePath() + ".corrupt");
  ASSERT_GE(warning, 0);
  EXPECT_EQ(h.log()[warning].level, eng::LogLevel::Warning);
  EXPECT_NE(h.log()[warning].text.find(SavePath() + " could not be read"), std::string::npos);
  EXPECT_GE(LineOf("Game Load Successful --> " + SavePath()), 0);

  SaveData defaults;
  EXPECT_EQ(SaveData::Instance->Coins, 0);
  EXPECT_EQ(SaveData::Instance->players.size(), 0u);
  // A new, valid file: the next launch loads it without any reset.
  defaults.hashOfSaveData = SaveData::Instance->hashOfSaveData;
  EXPECT_EQ(Read(SavePath()), KVR_SaveLoad::Serialize(defaults));
  Launch();
  EXPECT_EQ(LineOf("could not be read"), -1);
  EXPECT_EQ(LineOf("modification detected"), -1);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFile,
                         ::testing::Values(Unreadable{"truncated", "<truncated>"},
                                           Unreadable{"empty", ""},
                                           Unreadable{"not_json", "coins=150\n"},
                                           Unreadable{"not_an_object", "[1, 2, 3]"},
                                           Unreadable{"text_for_a_number", R"({"Coins": "lots"})"},
                                           Unreadable{"number_for_a_flag", R"({"Mode5": "yes"})"},
                                           Unreadable{"number_out_of_range", R"({"Coins": 4294967446})"},
                                           Unreadable{"fraction_for_a_counter", R"({"VehicleLevel": 2.5})"},
                                           Unreadable{"wrong_vehicle_entry", R"({"players": [{"Name": 7}]})"},
                                           Unreadable{"list_for_the_rewards", R"({"dailyRewardsData": []})"}),
                         [](const auto& info) { return std::string(info.param.what); });

/// A save that cannot be written leaves the old file and the record in memory alone.
void ExpectFailedSaveKeepsEverything(eng::Harness& h, const std::string& savePath,
                                     const std::string& oldText, const std::string& reason) {
  SaveData::Instance->Coins = 200;
  h.ClearLog();
  EXPECT_FALSE(KVR_SaveLoad::SaveProgress());
  ASSERT_EQ(h.log().size(), 1u);
  EXPECT_EQ(h.log()[0].level, eng::LogLevel::Error);
  EXPECT_EQ(h.log()[0].text, "Could not save progress to " + savePath + ": " + reason);
  EXPECT_EQ(SaveData::Instance->Coins, 200);
  std::ifstream in(savePath, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), oldText);
}

TEST_F(SaveFixture, FailedWriteLogsPathAndReasonAndKeepsTheOldFile) {
  Launch();
  SaveSomeProgress();
  std::string old = Read(SavePath());
  // The temporary file beside the save cannot be created when a folder stands in its
  // place; this holds for every user, root included.
  fs::create_directory(SavePath() + ".tmp");
  ExpectFailedSaveKeepsEverything(h, SavePath(), old, "Is a directory");
  fs::remove(SavePath() + ".tmp");
  // Once the disk is writable again the progress of the run reaches the file.
  EXPECT_TRUE(KVR_SaveLoad::SaveProgress());
  Launch();
  EXPECT_EQ(SaveData::Instance->Coins, 200);
}

TEST_F(SaveFixture, SaveIntoAReadOnlyFolderLogsTheErrorAndKeepsTheOldFile) {
  Launch();
  SaveSomeProgress();
  std::string old = Read(SavePath());
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root; the failed write is shown by the test above";
  ASSERT_EQ(chmod(h.dataDir().c_str(), 0500), 0);
  ExpectFailedSaveKeepsEverything(h, SavePath(), old, "Permission denied");
  chmod(h.dataDir().c_str(), 0700);
}

TEST_F(SaveFixture, ASaveReplacesTheFileWholeAndLeavesNothingBeside) {
  Launch();
  SaveSomeProgress();
  struct stat before{}, after{};
  ASSERT_EQ(stat(SavePath().c_str(), &before), 0);
  SaveData::Instance->Coins = 175;
  ASSERT_TRUE(KVR_SaveLoad::SaveProgress());
  ASSERT_EQ(stat(SavePath().c_str(), &after), 0);
  // A new file took the old one's name: the old text was never truncated in place.
  EXPECT_NE(before.st_ino, after.st_ino);
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(h.dataDir())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"SavedGame.json"});
}

TEST_F(SaveFixture, MissingDataFolderIsCreatedOnTheFirstSave) {
  eng::Application::SetPersistentDataPath(h.dataDir() + "/nested/folder");
  Launch();
  EXPECT_TRUE(fs::exists(h.dataDir() + "/nested/folder/SavedGame.json"));
  eng::Application::SetPersistentDataPath(h.dataDir());
}

/// A scene with no start-up step of its own that saves when it starts, as the
/// parking-jam scene does.
class SavesOnStart : public eng::Component {
 public:
  void Start() override {
    if (!SaveData::Instance) return;
    SaveData::Instance->Coins += 50;
    KVR_SaveLoad::SaveProgress();
  }
};

TEST_F(SaveFixture, SceneLaunchedDirectlyAfterTheStartUpStepKeepsTheRealSave) {
  eng::RegisterComponent<SavesOnStart>("SavesOnStart");
  h.AddScene("ParkingJamMode", [](eng::Scene& s) {
    eng::GameObject::CreateIn(&s, "Level")->AddComponent<SavesOnStart>();
    return true;
  });
  Launch();
  SaveSomeProgress();

  // What the app does for --scene: a new run, the start-up step, then the scene.
  StartNewRun();
  RunStartUpStep();
  ASSERT_TRUE(h.LoadScene("ParkingJamMode"));
  h.Step(1);
  EXPECT_EQ(SaveData::Instance->Coins, 200);
  EXPECT_EQ(SaveData::Instance->players.size(), 2u);
  Launch();
  EXPECT_EQ(SaveData::Instance->Coins, 200);
}

TEST_F(SaveFixture, TheFileIsReadOncePerRun) {
  Launch();
  SaveSomeProgress();
  SaveData* current = SaveData::Instance.get();
  Write(SavePath(), "not even JSON");
  h.ClearLog();
  ASSERT_TRUE(h.LoadScene("Splash"));  // another first screen of the same run
  h.Step(1);
  EXPECT_EQ(SaveData::Instance.get(), current);
  EXPECT_EQ(SaveData::Instance->Coins, 150);
  EXPECT_TRUE(h.log().empty());
}

TEST_F(SaveFixture, DeleteProgressRemovesTheFileAndTheNextLaunchStartsANewGame) {
  Launch();
  SaveSomeProgress();
  KVR_SaveLoad::DeleteProgress();
  EXPECT_FALSE(fs::exists(SavePath()));
  KVR_SaveLoad::DeleteProgress();  // nothing to delete: no error
  Launch();
  EXPECT_GE(LineOf("New Game Creation Successful --> " + SavePath()), 0);
  EXPECT_EQ(SaveData::Instance->Coins, 0);
}

}  // namespace
}  // namespace game::test
