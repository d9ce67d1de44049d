// How a level entry plays and pays: its tasks counted down by completion reports, its time
// limit (stopped by the pause, lost at 00:00), the complete panel's reward by finishing time
// and hurdle hits, and the stars and best time kept per level beside the save file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "MissionFixture.h"
#include "engine/core/File.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelBests.h"
#include "game/core/StartUp.h"
#include "game/missions/KVR_GameController.h"

namespace missiontest {
namespace {

using game::GameManager;
using game::LevelBests;

class Scoring : public MissionTest {
 protected:
  game::KVR_GameController& kvr() { return *h.Find("GameController")->GetComponent<game::KVR_GameController>(); }
  std::string TimerText() { return h.Find("Canvas/Timer")->GetComponent<eng::Text>()->text; }
  /// The fixture scene with level V1's entry extended by `fields` (leading comma) and its
  /// complete panel paying 100 coins through a reward counter.
  static std::string SceneWithV1(const std::string& fields, const std::string& v1Children = "") {
    std::string text = MissionSceneText();
    const std::string entry = R"("LevelObject": "Levels/V1")";
    text.replace(text.find(entry), entry.size(), entry + fields);
    const std::string panel = R"({"name": "LevelComplete"})";
    text.replace(text.find(panel), panel.size(),
                 R"({"name": "LevelComplete", "active": false, "components": [{"type": "MoneyCounterAdd", "levelCompleteReward": 100}]})");
    if (!v1Children.empty()) {
      const std::string finish = R"({"name": "Finish", "components": [{"type": "BoxCollider", "size": [6, 4, 2]}, {"type": "FinishPoint"}]}]})";
      const size_t at = text.find(finish);  // V1's finish comes first
      text.replace(at, finish.size(), finish.substr(0, finish.size() - 2) + ", " + v1Children + "]}");
    }
    return text;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  /// Waits `seconds` of game time, then drives into V1's finish and lets the panel show.
  void FinishAfter(float seconds) {
    h.RunSeconds(seconds);
    DriveToFinish();
    h.RunSeconds(2.5);
  }
};

TEST_F(Scoring, EachTaskIsOneCompletionReportAndOnlyTheCurrentTasksFinishShows) {
  Record(1, 1);
  // Two tasks: the finish at the origin, then a second finish 20 m to the side.
  Play(SceneWithV1(R"(, "Objectives": [{"FinishPoint": "Levels/V1/Finish", "Instruction": "Reach the gate"},
                                        {"FinishPoint": "Levels/V1/Finish2", "Instruction": "Then the yard"}])",
                   R"({"name": "Finish2", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "size": [6, 4, 2]}, {"type": "FinishPoint"}]})"));
  EXPECT_EQ(GameManager::Instance().Objectives, 2);
  EXPECT_TRUE(Active("Levels/V1/Finish"));
  EXPECT_FALSE(Active("Levels/V1/Finish2"));
  DriveToFinish();
  EXPECT_EQ(GameManager::Instance().Objectives, 1);
  EXPECT_FALSE(kvr().levelOver());
  EXPECT_FALSE(Active("Levels/V1/Finish"));
  EXPECT_TRUE(Active("Levels/V1/Finish2"));
  h.Find("Player")->transform().SetPosition({20, 0, 0});
  h.Step(3);
  EXPECT_EQ(GameManager::Instance().Objectives, 0);
  EXPECT_TRUE(kvr().levelOver());
  h.RunSeconds(1.5);
  EXPECT_TRUE(Active("Canvas/LevelComplete"));

  // A level without tasks waits for one report.
  Record(1, 2);
  Play();
  EXPECT_EQ(GameManager::Instance().Objectives, 1);
  DriveToFinish();
  EXPECT_TRUE(kvr().levelOver());
}

TEST_F(Scoring, TheTimeLimitRunsInGameTimeStopsWhilePausedAndLosesAtZero) {
  Record(1, 1);
  Play(SceneWithV1(R"(, "isTimeBased": true, "Minutes": 1, "Seconds": 30)"));
  EXPECT_EQ(TimerText(), "01:30");
  h.RunSeconds(10.2);
  EXPECT_EQ(TimerText(), "01:20");
  kvr().PauseGame();
  h.RunSeconds(30);
  EXPECT_EQ(TimerText(), "01:20");
  kvr().ResumeGame();
  h.RunSeconds(65.5);
  EXPECT_EQ(TimerText(), "00:15");
  EXPECT_NE(GameManager::Instance().GameStatus, "Loose");
  h.RunSeconds(1);
  EXPECT_TRUE(Active("SFXController/CountDown"));
  h.RunSeconds(15);
  EXPECT_EQ(TimerText(), "00:00");
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_TRUE(h.LogContains("time ran out"));
  EXPECT_FALSE(Active("SFXController/CountDown"));
  h.RunSeconds(2);
  EXPECT_TRUE(Active("Canvas/LevelFailed"));

  // Finished in time: the clock stops where it was and no loss follows.
  Record(1, 1);
  Play(SceneWithV1(R"(, "isTimeBased": true, "Seconds": 20)"));
  FinishAfter(12.2);
  EXPECT_EQ(TimerText(), "00:08");
  h.RunSeconds(20);
  EXPECT_NE(GameManager::Instance().GameStatus, "Loose");
  EXPECT_TRUE(Active("Canvas/LevelComplete"));
}

TEST_F(Scoring, TheRewardGrowsWithAFasterFinishAndFewerHits) {
  const std::string table = R"(, "GiveReward": true, "coinsReward": 50, "coinsBonus": 30, "RewardLevels": [
      {"MinTime": 1, "MaxTime": 20, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 100}]},
      {"MinTime": 21, "MaxTime": 40, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 40}, {"RewardType": "Other", "RewardAmount": 7}]}])";
  struct Case {
    float seconds;
    int hits;
    int reward;
  } cases[] = {{10, 0, 50 + 100 + 30}, {10, 1, 50 + 100 + 15}, {30, 0, 50 + 40 + 30}, {30, 2, 50 + 40}, {50, 0, 50 + 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.hits << " hits");
    Record(1, 1);
    Play(SceneWithV1(table));
    h.RunSeconds(c.seconds);
    GameManager::Instance().Chance -= c.hits;
    DriveToFinish();
    h.RunSeconds(2.5);
    EXPECT_EQ(kvr().finishReward(), c.reward);
    EXPECT_EQ(Saved("Coins"), c.reward);
  }
  // A level without its own reward pays what its panel is set to.
  Record(1, 1);
  Play(SceneWithV1(""));
  FinishAfter(5);
  EXPECT_EQ(Saved("Coins"), 100);
}

TEST_F(Scoring, StarsAndTheBestTimeAreKeptAcrossRunsBesideTheSaveNotInIt) {
  const std::string par = R"(, "parTime": 20)";
  struct Run {
    float seconds;
    int hits;
    int stars;      // this finish
    int keptStars;  // the level's best after it
  } runs[] = {{30, 0, 1, 1}, {15, 1, 2, 2}, {15, 0, 3, 3}, {25, 2, 1, 3}};
  float fastest = 1e9f;
  for (const Run& r : runs) {
    SCOPED_TRACE(testing::Message() << r.seconds << " s, " << r.hits << " hits");
    Record(1, 1);  // a new launch each time: nothing carried over in memory
    Play(SceneWithV1(par));
    h.RunSeconds(r.seconds);
    GameManager::Instance().Chance -= r.hits;
    DriveToFinish();
    h.RunSeconds(2.5);
    fastest = std::min(fastest, kvr().LevelSeconds());
    EXPECT_EQ(kvr().finishStars(), r.stars);
    game::LevelBest best = LevelBests::Get(1, 1);
    EXPECT_EQ(best.stars, r.keptStars);
    EXPECT_NEAR(best.bestTime, fastest, 0.02f);
  }
  EXPECT_EQ(LevelBests::Get(6, 1).stars, 0);  // the army mode's level 1 is a level of its own
  EXPECT_EQ(LevelBests::Get(1, 2).stars, 0);

  // The save file holds the record's fields only, and its hash still holds on the next load.
  const std::string save = ReadFile(h.dataDir() + "/SavedGame.json");
  EXPECT_EQ(save.find("stars"), std::string::npos);
  EXPECT_EQ(save.find("bestTime"), std::string::npos);
  game::StartNewRun();
  game::RunStartUpStep();
  EXPECT_FALSE(h.LogContains("Save file modification detected"));
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 2);

  // A broken stars file is set aside with a warning; progress and coins stay as they were.
  const int coins = Saved("Coins");
  ASSERT_TRUE(eng::File::WriteAllText(LevelBests::Path(), "{ not json"));
  EXPECT_EQ(LevelBests::Get(1, 1).stars, 0);
  EXPECT_TRUE(h.LogContains("LevelStars.json cannot be read"));
  EXPECT_EQ(ReadFile(LevelBests::Path() + ".corrupt"), "{ not json");
  EXPECT_EQ(Saved("Coins"), coins);
  EXPECT_EQ(Saved("VehicleLevel"), 2);
}

}  // namespace
}  // namespace missiontest
