// Levels with several vehicles: spawning, the hand-over at park points A -> B -> C, a
// partial fill kept, and the parking mode that spawns nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "MissionFixture.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "kits/character/CharacterController.h"
#include "game/core/GameManager.h"
#include "game/missions/LevelManager.h"
#include "kits/character/CharacterCamera.h"
#include "kits/flight/FlightCamera.h"
#include "kits/flight/FlightController.h"
#include "kits/minimap/MiniMap.h"
#include "kits/minimap/MiniMapItem.h"
#include "kits/vehicles/CarCamera.h"
#include "kits/vehicles/CarController.h"
#include "kits/vehicles/CarKit.h"
#include "kits/vehicles/MotorbikeCamera.h"
#include "kits/vehicles/MotorbikeController.h"

namespace missiontest {
namespace {

// Level V1 of the mission scene with three cars (templates copied at their spawn points),
// each with a camera and controls, and park points A -> B -> C along x.
std::string ThreeCarLevel(bool hierarchy = false) {
  // Both strings grow together, one car per pass. A car's text starts with a comma because it is
  // appended after another object in either place it may go.
  std::string cars, entries;
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i);
    // The cars start at z -100, -110 and -120 and 50 below the floor plane, far from the spawn
    // points and the park triggers, so a car found at x -10 or inside a trigger was put there by
    // the level or the test.
    cars += R"(, {"name": "Car)" + n + R"(", "tag": "Player", "position": [0, -50, )" + std::to_string(-100 - i * 10) +
            R"(], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 1, 2]},
               {"type": "AudioSource", "clip": "engine_hum", "loop": true}]})";
    // With hierarchy set the cars are children of V1, so their lookup path needs the Levels/V1/
    // prefix; otherwise they are scene roots found by bare name. Array entries take a comma before
    // all but the first.
    entries += std::string(i ? ", " : "") + R"({"playerObject": ")" + std::string(hierarchy ? "Levels/V1/" : "") + "Car" + n +
               R"(", "spawnPoint": "Levels/V1/Spawn)" + n + R"(", "playerFollowCamera": "Levels/V1/Cam)" + n +
               R"(", "controls": "Levels/V1/Controls)" + n + "\"}";
  }
  // Builds one park point. The trigger and ChangePlayer sit on the child Point, so the outer
  // object can be switched as a whole. The trigger is 4 wide: A at x 10 covers 8 to 12, clear of a
  // car at 0 and of B at 20. An empty next leaves NextParkPoint out, as for the last point.
  auto point = [](const std::string& name, int x, bool last, const std::string& next, bool shown) {
    return R"({"name": ")" + name + R"(", "active": )" + (shown ? "true" : "false") + R"(, "children": [
        {"name": "Point", "position": [)" + std::to_string(x) + R"(, 0, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "MiniMapItem"},
          {"type": "ChangePlayer", "_isLastPoint": )" + (last ? "true" : "false") + R"(, "ParkImgFill": "Canvas/Fill")" +
           (next.empty() ? "" : R"(, "NextParkPoint": "Levels/V1/)" + next + "\"") + R"(}],
         "children": [{"name": "Marker"}]}]})";
  };
  // V1 starts inactive, and of its park points just A is shown; B and C have to be switched on by
  // the hand-over.
  std::string level = R"({"name": "V1", "active": false, "components": [{"type": "LevelManager", "_isHierarchyPlayer": )" +
                      std::string(hierarchy ? "true" : "false") + R"(, "players": [)" + entries + R"(]}], "children": [
      {"name": "Spawn0", "position": [-10, 0, 0]}, {"name": "Spawn1", "position": [-20, 0, 0]}, {"name": "Spawn2", "position": [-30, 0, 0]},
      {"name": "Cam0"}, {"name": "Cam1"}, {"name": "Cam2"},
      {"name": "Controls0"}, {"name": "Controls1"}, {"name": "Controls2"},
      )" + point("ParkA", 10, false, "ParkB", true) + ", " + point("ParkB", 20, false, "ParkC", false) + ", " +
                      point("ParkC", 30, true, "", false) + (hierarchy ? cars : "") + "]}";
  // The cars go into exactly one place: among the scene's roots here, or among V1's children
  // above.
  std::string text = MissionSceneText((hierarchy ? "" : cars) + R"(, {"name": "MiniMap"})", R"(, "MiniMap": "MiniMap")");
  // The test level replaces V1 of the standard scene, and the fill ring joins the canvas.
  size_t at = text.find(R"({"name": "V1")");
  // The cut runs from V1 up to V2 and so takes the separating comma with it, which is why the new
  // level is followed by one.
  size_t end = text.find(R"({"name": "V2")");
  text.replace(at, end - at, level + ", ");
  // The 25 is the exact length of the searched LevelComplete object, which is written back after
  // Fill. Changing that text in the standard scene means changing both the search and the length.
  text.replace(text.find(R"({"name": "LevelComplete"})"), 25,
               R"({"name": "Fill", "active": false, "components": [{"type": "Image", "fillAmount": 0}]}, {"name": "LevelComplete"})");
  return text;
}

// The helpers look objects up afresh at each call, so they can be used only after Play has built
// the scene.
class MultiVehicle : public MissionTest {
 protected:
  game::LevelManager& lm() { return *h.Find("Levels/V1")->GetComponent<game::LevelManager>(); }
  // Indexes the spawned copies, not the scene's own cars, and throws if the level has spawned
  // fewer.
  eng::GameObject* Car(int i) { return lm().SpawnedPlayers.at(i).Get(); }
  // Works while the ring is hidden too, which the kept fill test relies on.
  float Fill() { return h.Find("Canvas/Fill")->GetComponent<eng::Image>()->fillAmount(); }
};

TEST_F(MultiVehicle, CopiesStandAtTheirSpawnPointsWithCamerasAndControlsHidden) {
  // The pair is the mode number and the level: mode 1 here, mode 4 for parking below.
  Record(1, 1);
  Play(ThreeCarLevel());
  ASSERT_EQ(lm().SpawnedPlayers.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(Car(i), h.Find("Car" + std::to_string(i)));  // a copy, not the template
    // The spawn points stand at x -10, -20 and -30, so vehicle 2 is expected at -10 * 3 = -30.
    EXPECT_NEAR(Car(i)->transform().position().x, -10.0f * (i + 1), 1e-3);
    EXPECT_EQ(Active("Levels/V1/Cam" + std::to_string(i)), i == 0);  // vehicle 0 has its camera
    EXPECT_FALSE(Active("Levels/V1/Controls" + std::to_string(i)));   // no known kind: no controls
  }
  EXPECT_EQ(lm()._MiniMap.Get(), h.Find("MiniMap"));
}

TEST_F(MultiVehicle, ParkPointsHandOverFromAToBToCAndTheLastCompletes) {
  Record(1, 1);
  Play(ThreeCarLevel());
  // Puts the car in place directly instead of driving it, so the time spent in a trigger is
  // counted in exact frames.
  auto park = [&](int car, int x, int frames) {
    Car(car)->transform().SetPosition({static_cast<float>(x), 0, 0});
    h.Step(frames);
  };
  park(0, 10, 5);  // into A for 5 frames, then out
  EXPECT_TRUE(Active("Canvas/Fill"));
  EXPECT_FALSE(h.Find("Levels/V1/ParkA/Point/Marker")->activeSelf());
  // At x 0 the car is 8 short of A's near edge, so this is a clean exit: the ring hides and the
  // marker returns.
  park(0, 0, 2);
  EXPECT_FALSE(Active("Canvas/Fill"));
  EXPECT_TRUE(h.Find("Levels/V1/ParkA/Point/Marker")->activeSelf());
  // Read after leaving, so a fill that was reset to 0 on exit would fail the lower bound, and one
  // that ran on to completion the upper.
  const float kept = Fill();
  EXPECT_GT(kept, 0.25f);
  EXPECT_LT(kept, 0.75f);
  // The frame stepped here is the first of the count, hence frames starts at 1.
  park(0, 10, 1);
  int frames = 1;
  // The cap of 20 turns a hand-over that never comes into a failed check instead of an endless
  // loop.
  while (lm().currentActivePlayer == 0 && frames < 20) {
    h.Step(1);
    ++frames;
  }
  EXPECT_EQ(lm().currentActivePlayer, 1);
  EXPECT_LE(frames, 7);  // continued from the kept fill
  EXPECT_FALSE(Active("Levels/V1/ParkA"));
  EXPECT_TRUE(h.Find("Levels/V1/ParkA/Point")->GetComponent<kits::MiniMapItem>()->removedImmediately());
  EXPECT_TRUE(Active("Levels/V1/ParkB"));
  EXPECT_FALSE(Active("Levels/V1/Cam0"));
  EXPECT_TRUE(Active("Levels/V1/Cam1"));

  // The car parked in A is the one stopped and silenced, nothing else of the level.
  EXPECT_TRUE(Car(0)->GetComponent<eng::AudioSource>()->mute);
  EXPECT_FALSE(Car(1)->GetComponent<eng::AudioSource>()->mute);
  EXPECT_FALSE(Car(2)->GetComponent<eng::AudioSource>()->mute);

  // The car enters B still moving along z, so a zero speed afterwards shows that parking stopped
  // it. A car that was already at rest would prove nothing.
  Car(1)->GetComponent<eng::Rigidbody>()->SetVelocity({0, 0, 6});
  park(1, 20, 15);
  EXPECT_FLOAT_EQ(Car(1)->GetComponent<eng::Rigidbody>()->velocity().z, 0);
  EXPECT_TRUE(Car(1)->GetComponent<eng::AudioSource>()->mute);
  EXPECT_EQ(lm().currentActivePlayer, 2);
  EXPECT_TRUE(Active("Levels/V1/ParkC"));
  // B is not the last point, so filling it must pass the turn on without finishing the level.
  EXPECT_FALSE(Active("Canvas/LevelComplete"));
  park(2, 30, 15);
  EXPECT_TRUE(Car(2)->GetComponent<eng::AudioSource>()->mute);  // no engine over the result panel
  // The panel is looked for 1.1 seconds later, which leaves room for a delay of about a second
  // before it opens.
  h.RunSeconds(1.1);
  EXPECT_TRUE(Active("Canvas/LevelComplete"));
  // The record began at level 1, so finishing it moves the saved progress to 2.
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 2);
}

TEST_F(MultiVehicle, ParkingModeSpawnsNothingAndPlacesTheVehiclesItHas) {
  Record(4, 1);
  // The cars must be children of the level here, as this mode uses the vehicles already there
  // instead of copying templates.
  std::string text = ThreeCarLevel(true);
  // The parking list plays the same level object.
  text.replace(text.find(R"("LevelObject": "Levels/K1")"), 26, R"("LevelObject": "Levels/V1")");
  Play(text);
  // With this list empty Car(i) would throw, so the car below is found by its path.
  EXPECT_TRUE(lm().SpawnedPlayers.empty());
  EXPECT_TRUE(Active("Levels/V1/Cam0"));
  EXPECT_TRUE(Active("Levels/V1/Controls0"));
  // Car1 was written at x 0, so x -20 means it was moved to Spawn1.
  EXPECT_NEAR(h.Find("Levels/V1/Car1")->transform().position().x, -20, 1e-3);
  EXPECT_FALSE(lm()._MiniMap);
}

// Level V1 with a car, a motorbike, a horse and an aeroplane from the game's vehicle prefabs,
// each with the camera of its kind and its controls.
std::string FourKindsLevel() {
  // The row number is the vehicle's index throughout: it picks the spawn point, camera and
  // controls here and the Car(i) in the test.
  const char* kinds[][2] = {{"vehicles/RoadCar", "CarCamera"}, {"vehicles/Motorbike", "MotorbikeCamera"},
                            {"missions/vehicles/Horse", "CharacterCamera"}, {"kits/Aeroplane", "FlightCamera"}};
  std::string entries, rigs;
  for (int i = 0; i < 4; ++i) {
    std::string n = std::to_string(i);
    // The vehicle is given as a prefab object, where the three-car level names an object of the
    // scene.
    entries += std::string(i ? ", " : "") + R"({"playerObject": {"prefab": ")" + kinds[i][0] +
               R"("}, "spawnPoint": "Levels/V1/Spawn)" + n + R"(", "playerFollowCamera": "Levels/V1/Cam)" + n +
               R"(", "controls": "Levels/V1/Controls)" + n + "\"}";
    // The spawn points are 20 apart at x 0, 20, 40 and 60, which keeps the vehicles from touching
    // while one of them moves.
    rigs += R"(, {"name": "Spawn)" + n + R"(", "position": [)" + std::to_string(i * 20) + R"(, 1.5, 0]},
               {"name": "Cam)" + n + R"(", "components": [{"type": ")" + kinds[i][1] + R"("}]}, {"name": "Controls)" + n + "\"}";
  }
  std::string text = MissionSceneText(R"(, {"name": "Floor", "position": [0, -0.5, 0], "scale": [400, 1, 400],
      "components": [{"type": "BoxCollider"}]}, {"name": "Map", "components": [{"type": "MiniMap"}]})", R"(, "MiniMap": "Map")");
  // Each rig starts with a comma and a space; substr(2) drops the first pair so that the children
  // array is valid.
  std::string level = R"({"name": "V1", "active": false, "components": [{"type": "LevelManager", "players": [)" + entries +
                      "]}], \"children\": [" + rigs.substr(2) + "]}, ";
  size_t at = text.find(R"({"name": "V1")");
  text.replace(at, text.find(R"({"name": "V2")") - at, level);
  return text;
}

TEST_F(MultiVehicle, EachKindGetsItsControlCameraAndTheMapAndLeftBehindTakesNoInput) {
  Record(1, 1);
  Play(FourKindsLevel());
  h.Step(2);
  // Reads the map's target at each call, because it changes with every hand-over.
  auto map = [&] { return h.Find("Map")->GetComponent<kits::MiniMap>()->target.Get(); };
  auto* car = Car(0)->GetComponent<kits::CarController>();
  ASSERT_TRUE(car);
  EXPECT_EQ(kits::CarKit::PlayerVehicle(), car);
  EXPECT_TRUE(car->controlAllowed());
  EXPECT_EQ(h.Find("Levels/V1/Cam0")->GetComponent<kits::CarCamera>()->GetTarget(), Car(0));
  EXPECT_TRUE(Active("Levels/V1/Controls0"));
  EXPECT_EQ(map(), Car(0));

  // Hands over directly, without park points, so this test depends only on what activation does to
  // each kind.
  lm().ActivateNextPlayer();
  auto* bike = Car(1)->GetComponent<kits::MotorbikeController>();
  EXPECT_FALSE(car->controlAllowed());
  EXPECT_TRUE(bike->activeControl);
  EXPECT_EQ(h.Find("Levels/V1/Cam1")->GetComponent<kits::MotorbikeCamera>()->target.Get(), &Car(1)->transform());
  EXPECT_FALSE(Active("Levels/V1/Cam0"));
  EXPECT_FALSE(Active("Levels/V1/Controls0"));
  EXPECT_EQ(map(), Car(1));

  // Left behind, no kind takes the player's keys any more: Up held moves only the horse.
  lm().ActivateNextPlayer();
  EXPECT_FALSE(bike->activeControl);
  EXPECT_FALSE(bike->TakesPlayerInput());
  auto* horse = Car(2)->GetComponent<kits::CharacterController>();
  ASSERT_TRUE(horse);
  EXPECT_TRUE(horse->TakesPlayerInput());
  // Both positions are taken before the key goes down, so the distances below cover just the two
  // seconds it is held.
  const eng::Vec3 bikeAt = Car(1)->transform().position(), horseAt = Car(2)->transform().position();
  h.HoldKey("Up", true);
  h.RunSeconds(2);
  h.HoldKey("Up", false);
  auto moved = [](eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };  // along the floor
  // Not exactly zero: a vehicle standing on its own physics may settle a little, but a driven one
  // would go much further.
  EXPECT_LT(moved(Car(1)->transform().position(), bikeAt), 0.3f);
  EXPECT_GT(moved(Car(2)->transform().position(), horseAt), 1.0f);
  EXPECT_EQ(h.Find("Levels/V1/Cam2")->GetComponent<kits::CharacterCamera>()->target.Get(), &Car(2)->transform());
  EXPECT_EQ(map(), Car(2));

  lm().ActivateNextPlayer();
  // The flight controller is on the prefab's first child, so the camera follows that child while
  // the map below follows the root.
  eng::GameObject* aircraft = &Car(3)->transform().GetChild(0)->gameObject();
  ASSERT_TRUE(aircraft->GetComponent<kits::FlightController>());
  EXPECT_EQ(h.Find("Levels/V1/Cam3")->GetComponent<kits::FlightCamera>()->target.Get(), &aircraft->transform());
  EXPECT_EQ(map(), Car(3));  // the aeroplane's root, not the flying child
  EXPECT_TRUE(Active("Levels/V1/Controls3"));
  EXPECT_FALSE(horse->TakesPlayerInput());
  EXPECT_TRUE(aircraft->GetComponent<kits::FlightController>()->TakesPlayerInput());
}

}  // namespace
}  // namespace missiontest
