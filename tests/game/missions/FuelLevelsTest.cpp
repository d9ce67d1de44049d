// The levels that hand out less fuel than their route needs, on the real scene: played through
// by their scripts (which drive through the cans) they end on their complete panel with fuel
// left after the cans refilled the gauge; with the cans taken away the same drive runs dry and
// the level is lost on an empty gauge.
#include <gtest/gtest.h>

#include <algorithm>

#include "MissionFixture.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/missions/Petrol.h"

namespace missiontest {
namespace {

// Follows the gauge while the level runs: the lowest it went, all it drained, the refills the
// cans started and the frames played until a loss.
class FuelWatch : public eng::Component {
 public:
  eng::Image* bar = nullptr;
  float lowest = 1, drained = 0;
  int refills = 0, framesToLoss = 0;
  void Update() override {
    game::GameManager& gm = game::GameManager::Instance();
    const float now = bar->fillAmount();
    if (started_) drained += std::max(0.0f, last_ - now);
    started_ = true;
    last_ = now;
    lowest = std::min(lowest, now);
    if (gm.PetrolFilling && !filling_) ++refills;
    filling_ = gm.PetrolFilling;
    if (gm.GameStatus.empty()) ++framesToLoss;
  }

 private:
  bool started_ = false, filling_ = false;
  float last_ = 1;
};

struct FuelLevel {
  const char* name;
  int mode, level;
  const char* levelObject;
};

class FuelLevels : public GameScenes, public ::testing::WithParamInterface<FuelLevel> {
 protected:
  eng::Image& Bar() { return *h.Find("GameController/Canvas/HUD/FuelGauge/Bar")->GetComponent<eng::Image>(); }

  FuelWatch& Start() {
    const FuelLevel& c = GetParam();
    game::SaveData& s = Record(c.mode, c.level);
    s.VehicleLevel = s.AnimalLevel = s.PlaneLevel = c.level;
    EXPECT_TRUE(game::KVR_SaveLoad::SaveProgress());
    EXPECT_TRUE(h.LoadScene("GamePlay"));
    h.Step(2);
    auto* watch = h.Find(std::string("Levels/") + c.levelObject)->AddComponent<FuelWatch>();
    watch->bar = &Bar();
    return *watch;
  }
  eng::ScriptResult Drive() { return eng::ScriptRunner(h).RunFile(MissionScriptPath(GetParam().levelObject)); }
};

TEST_P(FuelLevels, TheDriveThroughTheCansEndsWithFuelLeft) {
  FuelWatch& watch = Start();
  const float start = Bar().fillAmount();
  EXPECT_LT(start, 1.0f) << "the level starts on a full tank";
  eng::ScriptResult r = Drive();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NE(game::GameManager::Instance().GameStatus, "Loose");
  EXPECT_GE(watch.refills, 1);
  // Headroom at the lowest point (200 frames, over 3 s): a slower drive to the first can
  // still makes it.
  EXPECT_GT(watch.lowest, 0.02f);
  // The cans matter: the drive drained more than the tank held at the start.
  EXPECT_GT(watch.drained, start);
}

TEST_P(FuelLevels, WithoutTheCansTheSameDriveRunsDry) {
  FuelWatch& watch = Start();
  const float start = Bar().fillAmount();
  for (game::Petrol* can : h.Find("Petrols")->GetComponentsInChildren<game::Petrol>()) can->gameObject().SetActive(false);
  for (game::Petrol* can : h.Find(std::string("Levels/") + GetParam().levelObject)->GetComponentsInChildren<game::Petrol>())
    can->gameObject().SetActive(false);
  Drive();  // fails on the way: the level is lost before its end
  EXPECT_EQ(game::GameManager::Instance().GameStatus, "Loose");
  EXPECT_LE(Bar().fillAmount(), 0.0f);
  EXPECT_EQ(watch.refills, 0);
  // The tank ran dry at the drain's own pace: one step a frame from where it started.
  EXPECT_NEAR(watch.framesToLoss, start / 0.0001f, 3);
}

INSTANTIATE_TEST_SUITE_P(Shipped, FuelLevels,
                         ::testing::Values(FuelLevel{"HarbourTown", 1, 6, "Vehicles06"}, FuelLevel{"FuelAndHurdles", 1, 2, "Vehicles02"},
                                           FuelLevel{"AnimalStaminaFences", 2, 4, "Animal04"},
                                           FuelLevel{"AnimalToMarket", 2, 6, "Animal06"},
                                           FuelLevel{"PlaneIslandRun", 3, 6, "Plane06"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace missiontest
