// What the save file survives: unreadable files, failed writes, interrupted saves, and
// scenes launched directly.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/File.h"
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
  if (bad == "<huge>") bad = "{" + std::string(2 << 20, ' ') + "}";  // JSON, but no save is this big
  Write(SavePath(), bad);
  Write(SavePath() + ".corrupt", "an older unreadable file");

  Launch();
  EXPECT_EQ(Read(SavePath() + ".corrupt"), "an older unreadable file") << "earlier copies are kept";
  EXPECT_EQ(Read(SavePath() + ".corrupt.2"), bad) << "the unreadable file is kept beside them";
  int warning = LineOf("kept it as " + SavePath() + ".corrupt.2 and started a new game");
  ASSERT_GE(warning, 0);
  EXPECT_EQ(h.log()[warning].level, eng::LogLevel::Warning);
  EXPECT_NE(h.log()[warning].text.find(SavePath() + " could not be read"), std::string::npos);
  // What happened is a new game, as on a first start; nothing was loaded.
  EXPECT_GT(LineOf("New Game Creation Successful --> " + SavePath()), warning);
  EXPECT_EQ(LineOf("Game Load Successful"), -1);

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
                                           Unreadable{"flag_past_32_bits", R"({"Mode5": 4294967296})"},
                                           Unreadable{"nested_flag_past_32_bits",
                                                      R"({"players": [{"Name": "Jeep", "Locked": 8589934593}]})"},
                                           Unreadable{"larger_than_any_save", "<huge>"},
                                           Unreadable{"fraction_for_a_counter", R"({"VehicleLevel": 2.5})"},
                                           Unreadable{"wrong_vehicle_entry", R"({"players": [{"Name": 7}]})"},
                                           Unreadable{"list_for_the_rewards", R"({"dailyRewardsData": []})"}),
                         [](const auto& info) { return std::string(info.param.what); });

/// A save that cannot be written leaves the old file and the record in memory alone.
void ExpectFailedSaveKeepsEverything(eng::Harness& h, const std::string& savePath,
                                     const std::string& oldText, const std::string& reason) {
  SaveData::Instance->Coins = 200;
  h.ClearLog();
  EXPECT_TRUE(KVR_SaveLoad::SaveProgress());  // on its way to the writer
  EXPECT_FALSE(KVR_SaveLoad::FinishSaving());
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
  // A file size limit stops the write half-way, as a full disk would, for every user,
  // root included.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ExpectFailedSaveKeepsEverything(h, SavePath(), old, "File too large");
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(h.dataDir())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"SavedGame.json"}) << "the torn temporary file is gone";
  // Once the disk is writable again the progress of the run reaches the file.
  EXPECT_TRUE(KVR_SaveLoad::SaveProgress());
  EXPECT_TRUE(KVR_SaveLoad::FinishSaving());
  Launch();
  EXPECT_EQ(SaveData::Instance->Coins, 200);
}

TEST_F(SaveFixture, AFileThatCannotBeReadIsLeftAloneAndNeverSavedOver) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "it is a directory"},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(SavePath());
    c.make(SavePath());
    struct stat before{};
    ASSERT_EQ(lstat(SavePath().c_str(), &before), 0);

    Launch();  // a pipe would block a plain open for reading: this must not hang
    int error = LineOf("Save file " + SavePath() + " could not be read (" + c.reason + ")");
    ASSERT_GE(error, 0);
    EXPECT_EQ(h.log()[error].level, eng::LogLevel::Error);
    EXPECT_NE(h.log()[error].text.find("will not save over it"), std::string::npos);
    EXPECT_GT(LineOf("New Game Creation Successful --> " + SavePath()), error);
    EXPECT_EQ(SaveData::Instance->Coins, 0);

    // Play on: nothing is written over it, and the log says so once.
    SaveData::Instance->Coins = 300;
    h.ClearLog();
    EXPECT_FALSE(KVR_SaveLoad::SaveProgress());
    EXPECT_FALSE(KVR_SaveLoad::SaveProgress());
    EXPECT_EQ(h.LogCount("Progress of this run is not saved to " + SavePath()), 1);
    KVR_SaveLoad::DeleteProgress();
    struct stat after{};
    ASSERT_EQ(lstat(SavePath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_FALSE(fs::exists(KVR_SaveLoad::GetCorruptPath()));
  }
  // With the obstacle gone, the next run starts and saves as on a first launch.
  fs::remove_all(SavePath());
  Launch();
  EXPECT_TRUE(fs::is_regular_file(SavePath()));
}

TEST_F(SaveFixture, AnUnreadableFileThatCannotBeMovedAsideIsNeverSavedOver) {
  Launch();
  SaveSomeProgress();
  // Every place for a kept copy is taken by a folder with something in it, which nothing
  // can replace.
  for (int i = 1; i <= 5; ++i) {
    std::string slot = KVR_SaveLoad::GetCorruptPath() + (i == 1 ? "" : "." + std::to_string(i));
    fs::create_directory(slot);
    Write(slot + "/keep", "x");
  }
  Write(SavePath(), "{ torn");

  Launch();
  int error = LineOf("could not be kept as");
  ASSERT_GE(error, 0);
  EXPECT_EQ(h.log()[error].level, eng::LogLevel::Error);
  EXPECT_NE(h.log()[error].text.find("will not save over it in this run"), std::string::npos);
  SaveData::Instance->Coins = 500;
  EXPECT_FALSE(KVR_SaveLoad::SaveProgress());
  EXPECT_EQ(Read(SavePath()), "{ torn");
}

TEST_F(SaveFixture, AtMostFiveUnreadableCopiesAreKeptTheOldestGivingWay) {
  std::vector<std::string> kept;
  for (int i = 1; i <= 7; ++i) {
    Write(SavePath(), "unreadable " + std::to_string(i));
    Launch();
    ASSERT_TRUE(fs::exists(SavePath()));  // a new game was saved in its place
  }
  std::vector<std::string> texts;
  for (auto& e : fs::directory_iterator(h.dataDir()))
    if (e.path().filename() != "SavedGame.json") texts.push_back(Read(e.path().string()));
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"unreadable 3", "unreadable 4", "unreadable 5", "unreadable 6",
                                             "unreadable 7"}));
}

TEST_F(SaveFixture, APlantedLinkBesideTheSaveIsNeverWrittenThrough) {
  Launch();
  const std::string outside = h.dataDir() + "-outside.txt";
  Write(outside, "not the game's");
  // Links under the names a temporary file could take.
  fs::create_symlink(outside, SavePath() + ".tmp");
  SaveData::Instance->Coins = 40;
  ASSERT_TRUE(KVR_SaveLoad::SaveProgress());
  ASSERT_TRUE(eng::File::WriteAllTextAtomic(h.dataDir() + "/prefs.json", "{}"));
  EXPECT_EQ(Read(outside), "not the game's");
  EXPECT_TRUE(fs::is_symlink(SavePath() + ".tmp"));
  fs::remove(outside);
  Launch();
  EXPECT_EQ(SaveData::Instance->Coins, 40);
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
  ASSERT_TRUE(KVR_SaveLoad::FinishSaving());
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
