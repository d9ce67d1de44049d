// The animal levels are laid out round water: their play-through scripts must keep the
// animal on its trail. Every level of the GamePlay scene's animal list is played by its
// script while each frame checks that the vehicle under the player's control stands on the
// level's ground (the dirt trail, the footbridge's planks, the asphalt of a road a handed-over
// vehicle drives) and that the animal keeps a body's width clear of every stretch of water,
// unless it is above it on a bridge. A route that cuts across the grass or brushes a pond
// fails here even when the animal still reaches its park point. The coins lie on the trail:
// the run picks up every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "MissionFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/ScriptRunner.h"
#include "game/core/GameManager.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/WaterTrigger.h"
#include "kits/vehicles/Autopilot.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace missiontest {
namespace {

/// The water of a level: each trigger box that ends the level, in the ground plane.
struct Water {
  std::vector<const eng::BoxCollider*> boxes;

  explicit Water(eng::GameObject& level) {
    for (game::WaterTrigger* w : level.GetComponentsInChildren<game::WaterTrigger>(true))
      if (auto* box = w->GetComponent<eng::BoxCollider>()) boxes.push_back(box);
  }

  /// Distance in the ground plane from the point to the nearest water box it stands beside
  /// or over; from a point higher than `above` over the water's top (on a bridge) none counts.
  float Clearance(eng::Vec3 p, float above) const {
    float nearest = 1e30f;
    for (const eng::BoxCollider* box : boxes) {
      const eng::Transform& t = box->transform();
      eng::Vec3 s = t.lossyScale();
      eng::Vec3 local = t.InverseTransformPoint(p) - box->center();
      eng::Vec3 half{0.5f * box->size().x * s.x, 0.5f * box->size().y * s.y, 0.5f * box->size().z * s.z};
      float x = local.x * s.x, y = local.y * s.y, z = local.z * s.z;
      if (y > half.y + above) continue;  // up on a bridge or its ramps
      float dx = std::max(0.0f, std::fabs(x) - half.x), dz = std::max(0.0f, std::fabs(z) - half.z);
      nearest = std::min(nearest, std::hypot(dx, dz));
    }
    return nearest;
  }
};

class AnimalTrail : public GameScenes {};

TEST_F(AnimalTrail, EveryAnimalLevelsScriptKeepsToTheTrailClearOfTheWaterAndPicksUpEveryCoin) {
  const int levels = LevelCount(2);
  ASSERT_GE(levels, 6);
  for (int n = 1; n <= levels; ++n) {
    SCOPED_TRACE("animal level " + std::to_string(n));
    eng::GameObject* level = StartLevel(2, n);
    ASSERT_TRUE(level);
    Paving ground(*level, {"Dirt", "Planks", "Asphalt"});
    ASSERT_FALSE(ground.pieces.empty()) << level->name();
    Water water(*level);
    CoinPickups* pickups = level->AddComponent<CoinPickups>();
    const int coins = static_cast<int>(level->GetComponentsInChildren<game::Coin>().size());
    std::optional<std::string> off, wet;
    int frames = 0;
    const int hook = h.engine().AddHook(eng::FramePhase::AfterUpdate, [&] {
      ++frames;
      kits::DrivableVehicle* v = kits::Autopilot::PlayerVehicle();
      if (!v || game::GameManager::Instance().GameStatus == "Loose") return;
      eng::Vec3 p = v->DriveTransform().position();
      auto where = [&] {
        return v->gameObject().name() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") after " +
               std::to_string(frames / 60.0f) + " s";
      };
      // Half a body's width over the edge of the trail is still on its verge.
      if (!off && !ground.Under(p, 1.0f)) off = where() + " left the trail";
      if (v->vehicleKind() != kits::VehicleKind::Animal) return;
      // The animal's capsule is half a metre wide on each side; a metre more to spare.
      float clearance = water.Clearance(p, 0.3f);
      if (!wet && clearance < 1.5f) wet = where() + " came within " + std::to_string(clearance) + " m of the water";
    });
    eng::ScriptResult r = eng::ScriptRunner(h).RunFile(MissionScriptPath(level->name()));
    h.engine().RemoveHook(hook);
    EXPECT_TRUE(r.ok) << level->name() << ": " << r.message;
    EXPECT_FALSE(off) << level->name() << ": " << off.value_or("");
    EXPECT_FALSE(wet) << level->name() << ": " << wet.value_or("");
    EXPECT_FALSE(water.boxes.empty()) << level->name() << " has no water";
    EXPECT_EQ(pickups->pickups, coins) << level->name() << ": " << pickups->pickups << " of " << coins
                                       << " coins picked up";
  }
}

}  // namespace
}  // namespace missiontest
