// The horse's own keys and buttons. (Its levels played by the keys alone, with a person's
// timing, are KeysOnlyTest's.)
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MissionFixture.h"
#include "engine/core/GameObject.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/LevelManager.h"
#include "kits/vehicles/TouchControl.h"

namespace missiontest {
namespace {

class AnimalKeys : public MissionTest {
 protected:
  AnimalKeys() { h.engine().buildList()[4] = {"GamePlay", "GamePlay.json", {}}; }
};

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

}  // namespace
}  // namespace missiontest
