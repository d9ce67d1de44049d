// The parking levels as a player meets them: the bay is in sight from the first frame (its
// arrow stands on the screen), and a car driven with held keys, straight on, reversing and
// in circles, stays in the car park instead of running off into the open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MissionFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Camera.h"
#include "engine/testing/ScriptRunner.h"
#include "game/missions/ChangePlayer.h"
#include "game/missions/KVR_GameController.h"
#include "kits/vehicles/Autopilot.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace missiontest {
namespace {

class ParkingLevels : public GameScenes, public ::testing::WithParamInterface<int> {
 protected:
  eng::GameObject* Start(int level) {
    game::SaveData& s = Record(4, level);
    s.ParkingLevel = level;
    if (!h.LoadScene("ParkingMode")) return nullptr;
    h.Step(2);
    return game::KVR_GameController::instance->Parking_Levels.at(level - 1).LevelObject.Get();
  }
};

// The multi-storey's bay lies up a drive to the left of the start, out of the first view:
// a hint shows the way there instead.
class BayInSight : public ParkingLevels {};

TEST_P(BayInSight, TheBaysArrowIsOnScreenFromTheStart) {
  eng::GameObject* level = Start(GetParam());
  ASSERT_TRUE(level);
  eng::Camera* cam = eng::Camera::main();
  ASSERT_TRUE(cam);
  int seen = 0, bays = 0;
  for (game::ChangePlayer* bay : level->GetComponentsInChildren<game::ChangePlayer>()) {
    if (!bay->gameObject().activeInHierarchy()) continue;
    ++bays;
    eng::Transform* head = bay->gameObject().transform().Find("Marker/Beacon/Head");
    ASSERT_TRUE(head) << bay->gameObject().name();
    eng::Vec3 p = cam->WorldToViewportPoint(head->position());
    if (p.z > 0 && p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) ++seen;
  }
  EXPECT_GT(bays, 0);
  EXPECT_GT(seen, 0) << "no bay's arrow on the first frame";
}

TEST_P(ParkingLevels, HeldKeysKeepTheCarInTheCarPark) {
  eng::GameObject* level = Start(GetParam());
  ASSERT_TRUE(level);
  Paving lot(*level, {"Lot", "Asphalt"});
  ASSERT_FALSE(lot.pieces.empty());
  // Kerbs, pavements and verges lie between the paving and the walls.
  const float verge = 8.0f;
  eng::Vec3 worst{};
  bool strayed = false;
  const int hook = h.engine().AddHook(eng::FramePhase::AfterUpdate, [&] {
    kits::DrivableVehicle* v = kits::Autopilot::PlayerVehicle();
    if (!v || strayed) return;
    eng::Vec3 p = v->DriveTransform().position();
    if (!lot.Under(p, verge)) {
      strayed = true;
      worst = p;
    }
  });
  // A lost player: flat out ahead, then back, then round and round both ways.
  eng::ScriptResult r = eng::ScriptRunner(h).Run(
      "hold Up\nwait 20\nrelease Up\nhold Down\nwait 20\nrelease Down\n"
      "hold Up Left\nwait 12\nrelease Up Left\nhold Down Right\nwait 12\nrelease Down Right\n"
      "hold Up Right\nwait 12\nrelease Up Right\n");
  h.engine().RemoveHook(hook);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_FALSE(strayed) << level->name() << ": the car got to " << worst.x << ", " << worst.z;
}

INSTANTIATE_TEST_SUITE_P(Shipped, BayInSight, ::testing::Values(1, 2, 3, 4, 6));
INSTANTIATE_TEST_SUITE_P(Shipped, ParkingLevels, ::testing::Range(1, 7));

}  // namespace
}  // namespace missiontest
