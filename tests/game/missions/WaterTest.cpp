// The shared pond prefab against the game's own vehicles: each stands on the grass beside the
// water without harm and is lost once it is over the water at its riding height; a horse on
// a footbridge's deck above the water is not, and falls in when it steps off the side.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "game/core/GameManager.h"

namespace missiontest {
namespace {

using game::GameManager;

class Water : public MissionTest {
 protected:
  // A pond at (150, 200) on the grass, a footbridge over a second one at (150, 300), and the
  // vehicle standing a few metres short of the first pond's edge (190).
  void Stage(const std::string& vehicle) {
    Record(1, 1);
    Play(MissionSceneText(R"(,
      {"prefab": "missions/Ground"},
      {"prefab": "missions/Water", "name": "Pond", "position": [150, -0.3, 200]},
      {"prefab": "missions/Water", "name": "River", "position": [150, -0.3, 300]},
      {"prefab": "missions/Bridge", "position": [150, 0, 300]},
      {"prefab": ")" + vehicle + R"(", "name": "Test", "position": [150, 1.2, 184]})"));
  }
  eng::Transform& Vehicle() { return h.Find("Test")->transform(); }
  bool Lost() const { return GameManager::Instance().GameStatus == "Loose"; }
};

TEST_F(Water, EveryVehicleOverThePondIsLostButNotBesideIt) {
  for (const char* vehicle : {"vehicles/RoadCar", "vehicles/FormulaCar", "vehicles/ArmyTruck", "vehicles/Motorbike",
                              "vehicles/ParkingCar", "vehicles/road/Pickup", "missions/vehicles/Horse"}) {
    SCOPED_TRACE(vehicle);
    Stage(vehicle);
    h.Step(90);  // settled on its wheels (or feet) on the grass
    ASSERT_FALSE(Lost());
    eng::Vec3 p = Vehicle().position();
    EXPECT_LT(p.y, 1.0f);
    Vehicle().SetPosition({p.x, p.y, 200});
    h.Step(3);
    EXPECT_TRUE(Lost());
  }
}

TEST_F(Water, AHorseOnTheFootbridgeIsDryAndFallsInOffItsSide) {
  Stage("missions/vehicles/Horse");
  Vehicle().SetPosition({150, 1.1, 300});
  h.Step(60);
  EXPECT_FALSE(Lost());
  EXPECT_GT(Vehicle().position().y, 0.9f);  // up on the deck
  Vehicle().SetPosition({157, 1.1, 300});
  h.Step(60);
  EXPECT_TRUE(Lost());
}

}  // namespace
}  // namespace missiontest
