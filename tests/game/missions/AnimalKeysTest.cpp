// The animal levels played as a person plays them: the scripts of
// assets/scripts/missions/keys/ hold and release the arrow keys (no autopilot) and end on the
// complete panel (a timed level with 15% of its time left). Every frame checks that the animal
// keeps to its trail, on several seeds, so a level whose way is not clear or whose turning a
// person cannot hold shows up here.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "MissionFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/ScriptRunner.h"
#include "game/core/GameManager.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/LevelManager.h"
#include "kits/vehicles/Autopilot.h"
#include "kits/vehicles/DrivableVehicle.h"
#include "kits/vehicles/TouchControl.h"

namespace missiontest {
namespace {

struct KeysCase {
  const char* script;  // in assets/scripts/missions/keys/
  int level;
  unsigned seed;
};

class AnimalKeys : public MissionTest, public ::testing::WithParamInterface<KeysCase> {
 protected:
  AnimalKeys() { h.engine().buildList()[4] = {"GamePlay", "GamePlay.json", {}}; }
};

TEST_P(AnimalKeys, TheArrowKeysAloneTakeTheAnimalAlongItsTrailToTheLevelsEnd) {
  const KeysCase& c = GetParam();
  game::SaveData& s = Record(2, c.level);
  s.AnimalLevel = c.level;
  eng::Random::InitState(c.seed);
  ASSERT_TRUE(h.LoadScene("GamePlay"));
  h.Step(1);
  eng::GameObject* level = game::KVR_GameController::instance->Animal_Levels[c.level - 1].LevelObject.Get();
  ASSERT_TRUE(level);
  Paving ground(*level, {"Dirt", "Planks"});
  std::optional<std::string> off;
  int frames = 0;
  const int hook = h.engine().AddHook(eng::FramePhase::AfterUpdate, [&] {
    ++frames;
    kits::DrivableVehicle* v = kits::Autopilot::PlayerVehicle();
    if (!v || off || v->vehicleKind() != kits::VehicleKind::Animal) return;
    EXPECT_FALSE(v->hasDriver()) << "nothing but the keys drives it";
    eng::Vec3 p = v->DriveTransform().position();
    // Half a body's width over the edge of the trail is still on its verge.
    if (!ground.Under(p, 1.0f))
      off = "left the trail at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") after " +
            std::to_string(frames / 60.0f) + " s";
  });
  const std::string path = eng::Application::assetsPath() + "/scripts/missions/keys/" + c.script;
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(path);
  h.engine().RemoveHook(hook);
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_FALSE(off) << off.value_or("");
  EXPECT_NE(game::GameManager::Instance().GameStatus, "Loose");
  // A timed level is finished by the keys with at least 15% of its time left.
  const game::Level_Data& entry = game::KVR_GameController::instance->Animal_Levels[c.level - 1];
  if (entry.isTimeBased) {
    EXPECT_LE(game::KVR_GameController::instance->LevelSeconds(), 0.85f * (entry.Minutes * 60 + entry.Seconds));
  }
}

// The horse's on-screen controls are the animal's: turn both ways, walk, run and jump, and
// none of the car's pedals; the vehicle handed over later keeps its own.
TEST_F(AnimalKeys, EveryAnimalLevelGivesTheHorseTheAnimalsOwnButtons) {
  Record(2, 1);
  ASSERT_TRUE(h.LoadScene("GamePlay"));
  const auto& levels = game::KVR_GameController::instance->Animal_Levels;
  ASSERT_GE(levels.size(), 6u);
  for (const auto& entry : levels) {
    eng::GameObject* level = entry.LevelObject.Get();
    ASSERT_TRUE(level);
    auto* manager = level->GetComponent<game::LevelManager>();
    ASSERT_TRUE(manager) << level->name();
    ASSERT_FALSE(manager->players.empty()) << level->name();
    eng::GameObject* controls = manager->players.front().controls.Get();
    ASSERT_TRUE(controls) << level->name();
    std::set<std::string> actions;
    for (kits::TouchControl* tc : controls->GetComponentsInChildren<kits::TouchControl>(true))
      actions.insert(tc->action + (tc->action == "steer" ? (tc->value < 0 ? "-" : "+") : ""));
    EXPECT_EQ(actions, (std::set<std::string>{"steer-", "steer+", "throttle", "run", "jump"})) << level->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AnimalKeys,
                         ::testing::Values(KeysCase{"Animal01.script", 1, 1}, KeysCase{"Animal01.script", 1, 7},
                                           KeysCase{"Animal01.script", 1, 90210},
                                           KeysCase{"Animal02.script", 2, 1}, KeysCase{"Animal02.script", 2, 7},
                                           KeysCase{"Animal02.script", 2, 90210},
                                           KeysCase{"Animal03.script", 3, 1}, KeysCase{"Animal03.script", 3, 7},
                                           KeysCase{"Animal03.script", 3, 90210},
                                           KeysCase{"Animal05.script", 5, 1}, KeysCase{"Animal05.script", 5, 7},
                                           KeysCase{"Animal05.script", 5, 90210}),
                         [](const auto& info) {
                           return std::string(info.param.script).substr(0, 8) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace missiontest
