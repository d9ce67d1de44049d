// Every shipped driving level played through on the real scene files, its vehicle driven
// along the level's route by the kits' autopilot steering: the level ends on its complete
// panel and the mode's counter is raised in the save file.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/missions/LevelManager.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace missiontest {
namespace {

struct LevelCase {
  const char* name;
  int mode, level;
  const char* scene;
  const char* levelObject;
  std::vector<const char*> routes;  // one per vehicle, in driving order
  const char* counter;
  /// The level ends at park points: the vehicle stops at the end of each route.
  bool stops = false;
};

class PlayThrough : public MissionTest, public ::testing::WithParamInterface<LevelCase> {
 protected:
  PlayThrough() {
    h.engine().buildList().push_back({"ParkingMode", "ParkingMode.json", {}});
    // The scene files of the game at their own indices: GamePlay 4 (replacing the text
    // scene of the fixture), ParkingMode 5.
    h.engine().buildList()[4] = {"GamePlay", "GamePlay.json", {}};
  }

  /// The vehicle under control now.
  kits::DrivableVehicle* Vehicle() {
    game::LevelManager* lm = game::LevelManager::instance.Get();
    if (!lm) return nullptr;
    if (lm->SpawnedPlayers.empty())  // parking: the level's own car
      return lm->players.empty() || !lm->players[0].playerObject ? nullptr
                                                                 : kits::DrivableVehicle::On(*lm->players[0].playerObject);
    eng::GameObject* v = lm->SpawnedPlayers.at(lm->currentActivePlayer).Get();
    return v ? kits::DrivableVehicle::On(*v) : nullptr;
  }

  /// Drives the current vehicle along the route's points; false when it got stuck.
  bool Drive(const std::string& routePath, bool stopAtEnd) {
    eng::GameObject* route = h.Find(routePath);
    if (!route) {
      ADD_FAILURE() << "no route " << routePath;
      return false;
    }
    std::vector<eng::Vec3> points;
    for (int i = 0; i < route->transform().childCount(); ++i) points.push_back(route->transform().GetChild(i)->position());
    kits::DrivableVehicle* v = Vehicle();
    if (!v) {
      ADD_FAILURE() << "no vehicle to drive";
      return false;
    }
    const int start = game::LevelManager::instance->currentActivePlayer;
    size_t next = 0;
    for (int frame = 0; frame < 60 * 90; ++frame) {
      if (game::GameManager::Instance().GameStatus == "Loose") {
        ADD_FAILURE() << "lost at " << v->DriveTransform().position().x << ", " << v->DriveTransform().position().z;
        return false;
      }
      if (Ended() || game::LevelManager::instance->currentActivePlayer != start) {
        v->ReleaseDriver();
        return true;
      }
      eng::Vec3 at = v->DriveTransform().position();
      eng::Vec3 flat = points[next] - at;
      flat.y = 0;
      if (flat.Magnitude() < 5 && next + 1 < points.size()) ++next;
      kits::AutopilotRequest r;
      r.target = points[next];
      r.next = points[std::min(next + 1, points.size() - 1)];
      const bool last = next + 1 == points.size();
      r.speed = stopAtEnd && last ? 4 : 14;
      r.cornerSpeed = stopAtEnd && last ? 0 : 10;
      if (stopAtEnd && last && flat.Magnitude() < 1.5f) r.speed = 0;
      v->SetDriverControls(v->AutopilotControls(r));
      h.Step();
    }
    ADD_FAILURE() << "stuck at " << v->DriveTransform().position().x << ", " << v->DriveTransform().position().z;
    return false;
  }
  bool Ended() { return Active("GameController/Canvas/LevelComplete") || Active("GameController/Canvas/FinalComplete"); }
};

TEST_P(PlayThrough, TheLevelEndsOnItsCompletePanelWithTheCounterSaved) {
  const LevelCase& c = GetParam();
  game::SaveData& s = Record(c.mode, c.level);
  for (int* counter : {&s.VehicleLevel, &s.AnimalLevel, &s.PlaneLevel, &s.ParkingLevel, &s.FormulaLevel, &s.ArmyLevel})
    *counter = c.level;
  ASSERT_TRUE(h.LoadScene(c.scene));
  h.Step(2);
  EXPECT_TRUE(Active(std::string("Levels/") + c.levelObject));
  for (size_t i = 0; i < c.routes.size(); ++i) {
    SCOPED_TRACE(c.routes[i]);
    ASSERT_TRUE(Drive(std::string("Levels/") + c.levelObject + "/" + c.routes[i], c.stops));
  }
  ASSERT_TRUE(h.RunUntil([&] { return Ended(); }, 60 * 10));
  EXPECT_NE(game::GameManager::Instance().GameStatus, "Loose");
  EXPECT_EQ(Saved(c.counter), c.level + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PlayThrough,
    ::testing::Values(LevelCase{"TutorialRoad", 1, 1, "GamePlay", "Vehicles01", {"Route"}, "VehicleLevel"},
                      LevelCase{"FuelAndHurdles", 1, 2, "GamePlay", "Vehicles02", {"Route"}, "VehicleLevel"},
                      LevelCase{"CoinsCheckpointsGarage", 1, 3, "GamePlay", "Vehicles03", {"Route"}, "VehicleLevel"},
                      LevelCase{"TwoVehicles", 1, 4, "GamePlay", "Vehicles04", {"RouteA", "RouteB"}, "VehicleLevel", true},
                      LevelCase{"ArmyTutorialRoad", 6, 1, "GamePlay", "Vehicles01", {"Route"}, "ArmyLevel"},
                      LevelCase{"AnimalPonds", 2, 1, "GamePlay", "Animal01", {"Route"}, "AnimalLevel", true},
                      LevelCase{"PlaneAndShip", 3, 1, "GamePlay", "Plane01", {"Route"}, "PlaneLevel"},
                      LevelCase{"ParkingBay", 4, 1, "ParkingMode", "Parking01", {"Route"}, "ParkingLevel", true},
                      LevelCase{"FormulaSprint", 5, 1, "GamePlay", "Formula01", {"Route"}, "FormulaLevel"}),
    [](const ::testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace missiontest
