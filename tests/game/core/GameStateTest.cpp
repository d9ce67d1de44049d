// The run's game state: created once with its defaults, and its mission operations.
#include "tests/game/core/SaveFixture.h"

namespace game::test {
namespace {

// Starting a new run first matters because the defaults are checked on the shared game state,
// which other code could already have changed.
TEST(GameState, FirstAccessGivesTheDefaultsAndLaterAccessesTheSameObject) {
  StartNewRun();
  GameManager& g = GameManager::Instance();
  EXPECT_FALSE(g.Initialized);
  EXPECT_EQ(GameManager::totalLevelsCount, 20);
  EXPECT_EQ(g._videosCount1 + g._videosCount2 + g._videosCount3, 0);
  EXPECT_EQ(g._CarEscapeModevideosCount, 5);
  EXPECT_FALSE(g.PetrolFilling);
  EXPECT_EQ(g.Chance, 2);
  EXPECT_EQ(g.CurrentLevel, 1);
  EXPECT_TRUE(g.GameStatus.empty());
  EXPECT_EQ(g.Objectives, 0);
  // Level 4 and video count 1 differ from the defaults 1 and 0, so an object created afresh on a
  // later access would fail the checks below.
  g.CurrentLevel = 4;
  g._videosCount2 = 1;
  EXPECT_EQ(&GameManager::Instance(), &g);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 4);
  EXPECT_EQ(GameManager::Instance()._videosCount2, 1);
}

TEST(GameState, NewRecordHasTheDefaults) {
  SaveData r;
  for (int counter : {r.VehicleLevel, r.AnimalLevel, r.PlaneLevel, r.ParkingLevel, r.FormulaLevel, r.ArmyLevel,
                      r.ParkingJamLevels, r.ModesNum})
    EXPECT_EQ(counter, 1);
  for (bool flag : {r.RemoveAds, r.Mode2, r.Mode3, r.Mode4, r.Mode5, r.Mode6, r.Mode7, r.ParkingJamFirstTrial})
    EXPECT_FALSE(flag);
  EXPECT_EQ(r.Coins, 0);
  EXPECT_FALSE(r.dailyRewardsData);
  EXPECT_TRUE(r.players.empty());
  EXPECT_TRUE(r.hashOfSaveData.empty());
  // A date in year 1 comes before any real claim, so a new rewards record carries a valid time and
  // not an empty text.
  EXPECT_EQ(KVR_DailyRewardsSaveableData().lastRewardClaimTime, "0001-01-01T00:00:00");
}

/// A mission controller that records what the game state asked of it.
class ProbeController : public eng::Component, public MissionOperations {
 public:
  // Registering in Awake means that loading the scene is enough to connect the probe; the tests
  // never do it themselves.
  void Awake() override { GameManager::Instance().SetMissionController(this, this); }
  void OnLevelCheck(int reasonIndex) override { checks.push_back(reasonIndex); }
  void SetTimerPaused(bool paused) override { timerPaused = paused; }
  std::vector<int> checks;
  bool timerPaused = false;
};

class MissionOperationsTest : public SaveFixture {
 protected:
  void SetUp() override {
    h.AddScene("Mission", [](eng::Scene& s) {
      eng::GameObject::CreateIn(&s, "GameController")->AddComponent<ProbeController>();
      return true;
    });
    ASSERT_TRUE(h.LoadScene("Mission"));
    h.Step(1);
    // The scene's object owns the component, so this pointer is good only while GameController
    // exists; the test that destroys it must not use the probe afterwards.
    probe = h.Find("GameController")->GetComponent<ProbeController>();
  }
  ProbeController* probe = nullptr;
};

TEST_F(MissionOperationsTest, TaskCompleteLowersObjectivesAndAsksForALevelCheck) {
  GameManager& g = GameManager::Instance();
  // Starting from 1, the first completion lowers the count to 0 and the second leaves it there
  // instead of going to -1. Both still ask for a level check with reason 0, hence two entries.
  g.Objectives = 1;
  g.TaskComplete();
  EXPECT_EQ(g.Objectives, 0);
  g.TaskComplete();
  EXPECT_EQ(g.Objectives, 0);
  EXPECT_EQ(probe->checks, (std::vector<int>{0, 0}));
  g.PauseTimer();
  EXPECT_TRUE(probe->timerPaused);
  g.ResumeTimer();
  EXPECT_FALSE(probe->timerPaused);
}

// Repeated reports of one loss (a car left in the water, against the hurdle) are warned of once.
TEST_F(MissionOperationsTest, GameLooseCountsOnceAndWarnsOnceOfRepeats) {
  GameManager& g = GameManager::Instance();
  // Only the first reason, 3, reaches the controller. The two later calls with 0 add no check and
  // share a single warning.
  g.GameLoose(3);
  g.GameLoose(0);
  g.GameLoose(0);
  EXPECT_EQ(g.GameStatus, "Loose");
  EXPECT_EQ(probe->checks, std::vector<int>{3});
  EXPECT_EQ(h.LogCount("Game loose being called multiple times !"), 1);
}

TEST_F(MissionOperationsTest, ADestroyedControllerIsNoLongerCalled) {
  eng::GameObject::Destroy(h.Find("GameController"));
  // The step lets the destruction take effect before the game state is used again.
  h.Step(1);
  GameManager::Instance().Objectives = 2;
  GameManager::Instance().TaskComplete();  // must not reach the destroyed controller
  GameManager::Instance().PauseTimer();
  // The count still drops from 2 to 1, so completing a task does its own bookkeeping even with no
  // controller left to tell.
  EXPECT_EQ(GameManager::Instance().Objectives, 1);
}

}  // namespace
}  // namespace game::test
