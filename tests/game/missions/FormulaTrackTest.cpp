// The formula levels are fast: their play-through scripts must keep the car on the track.
// Every level of the GamePlay scene's formula list is played by its script while each frame
// checks that the driven vehicle stands over a piece of asphalt of the level (a straight
// piece is a box, a bend a disc), so a route that cuts a corner over the grass, or a speed
// the car cannot hold through a bend, fails here even when the car still reaches the finish.
// The coins are laid on the racing line: the run picks up every one of them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/ScriptRunner.h"
#include "game/core/GameManager.h"
#include "game/missions/Coin.h"
#include "game/missions/KVR_GameController.h"
#include "kits/vehicles/Autopilot.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace missiontest {
namespace {

class FormulaTrack : public GameScenes {};

TEST_F(FormulaTrack, EveryFormulaLevelsScriptKeepsTheCarOnTheAsphalt) {
  const int levels = LevelCount(5);
  ASSERT_GE(levels, 6);
  for (int n = 1; n <= levels; ++n) {
    SCOPED_TRACE("formula level " + std::to_string(n));
    eng::GameObject* level = StartLevel(5, n);
    ASSERT_TRUE(level);
    Paving track(*level, {"Asphalt"});
    ASSERT_FALSE(track.pieces.empty()) << level->name();
    // Half a car's width over the edge is still on the kerb.
    std::optional<std::string> off;
    int frames = 0;
    // A coin is picked up when its collider goes off (it comes back 10 s later).
    std::vector<eng::Ref<game::Coin>> coins;
    for (game::Coin* c : level->GetComponentsInChildren<game::Coin>()) coins.emplace_back(c);
    std::vector<bool> picked(coins.size(), false);
    const int hook = h.engine().AddHook(eng::FramePhase::AfterUpdate, [&] {
      ++frames;
      for (size_t i = 0; i < coins.size(); ++i)
        if (coins[i] && !coins[i]->GetComponent<eng::BoxCollider>()->enabled()) picked[i] = true;
      kits::DrivableVehicle* v = kits::Autopilot::PlayerVehicle();
      if (off || !v || game::GameManager::Instance().GameStatus == "Loose") return;
      eng::Vec3 p = v->DriveTransform().position();
      if (!track.Under(p, 1.0f))
        off = v->gameObject().name() + " left the track at (" + std::to_string(p.x) + ", " + std::to_string(p.z) +
              ") after " + std::to_string(frames / 60.0f) + " s";
    });
    eng::ScriptResult r = eng::ScriptRunner(h).RunFile(MissionScriptPath(level->name()));
    h.engine().RemoveHook(hook);
    EXPECT_TRUE(r.ok) << level->name() << ": " << r.message;
    EXPECT_FALSE(off) << level->name() << ": " << off.value_or("");
    for (size_t i = 0; i < coins.size(); ++i) {
      EXPECT_TRUE(picked[i]) << level->name() << ": " << (coins[i] ? coins[i]->gameObject().name() : "a coin")
                             << " was not picked up";
    }
  }
}

}  // namespace
}  // namespace missiontest
