// Every driving level the scenes' level lists hold, played through by its script
// (assets/scripts/missions/, named after the level; a listed level without one fails) on the
// real scene files: the level's vehicle drives itself along the level's route (the vehicle
// kits' autopilot), the level ends on its complete panel without a loss, the mode's counter
// is raised in the save file and the coins saved are the coins before, the panel's reward
// and what the coins picked up on the way paid.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "MissionFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Reflection.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/core/SceneLoader.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/Modes.h"
#include "game/core/StartUp.h"
#include "game/core/VehicleCatalogue.h"
#include "game/missions/ChangePlayer.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/LevelManager.h"
#include "kits/ads/HouseAdsView.h"
#include "kits/minimap/MiniMap.h"
#include "kits/vehicles/CarController.h"
#include "kits/vehicles/CarKit.h"
#include "kits/vehicles/TouchControl.h"

namespace missiontest {
namespace {

/// One level of a driving mode's list; its script is named after its level object.
struct LevelCase {
  std::string name;
  const game::ModeInfo* mode = nullptr;
  int level = 0;
  std::string levelObject;  // "Vehicles01", below the scene's "Levels"
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

/// Every level of every driving mode's level list, as the scenes list them: a level added
/// to a list is played here, and fails without its script.
std::vector<LevelCase> ListedLevels() {
  std::vector<LevelCase> cases;
  for (const game::ModeInfo& m : game::AllModes()) {
    std::string mode;  // "RoadVehicles"
    bool upper = true;
    for (char ch : std::string(m.name)) {
      if (ch == ' ') upper = true;
      else mode += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch, upper = false;
    }
    const std::vector<std::string>& objects = game::LevelObjects(m);
    for (size_t i = 0; i < objects.size(); ++i)
      cases.push_back({mode + "_" + std::to_string(i + 1) + "_" + objects[i], &m, static_cast<int>(i) + 1, objects[i]});
  }
  return cases;
}

class PlayThrough : public GameScenes, public ::testing::WithParamInterface<LevelCase> {
 protected:
  /// The mode's counter in the save file.
  int SavedCounter(const game::ModeInfo& mode) {
    game::KVR_SaveLoad::FinishSaving();
    auto text = eng::File::ReadAllText(h.dataDir() + "/SavedGame.json");
    if (!text) return -1;
    game::SaveData saved;
    eng::ReadContext ctx;
    if (!eng::TypeOf<game::SaveData>().Read(eng::Instance(&saved), eng::Json::parse(*text), ctx)) return -1;
    return mode.Counter(saved);
  }
};

// The parked car stands wholly on the marked pad of one of the level's bays: seen from
// above, every corner of its body lies inside the pad. Empty when it does, else what is off.
std::string OffTheBays(eng::GameObject& level, eng::GameObject& car) {
  eng::Transform* bodyT = car.transform().Find("Body");
  auto* body = bodyT ? bodyT->gameObject().GetComponent<eng::BoxCollider>() : nullptr;
  if (!body) return "the car has no Body box";
  std::vector<eng::Vec3> corners;
  for (float sx : {-0.5f, 0.5f})
    for (float sz : {-0.5f, 0.5f})
      corners.push_back(bodyT->TransformPoint(body->center() + eng::Vec3{sx * body->size().x, 0, sz * body->size().z}));
  std::string off = "no bay";
  for (game::ChangePlayer* point : level.GetComponentsInChildren<game::ChangePlayer>()) {
    eng::Transform* pad = point->transform().Find("Marker/Pad");
    if (!pad) continue;
    float worst = 0;  // how far the farthest corner lies outside the pad, metres
    for (const eng::Vec3& c : corners) {
      eng::Vec3 local = pad->InverseTransformPoint(c);
      eng::Vec3 scale = pad->lossyScale();
      worst = std::max({worst, (std::fabs(local.x) - 0.5f) * scale.x, (std::fabs(local.z) - 0.5f) * scale.z});
    }
    if (worst <= 0) return "";
    off = point->gameObject().name() + ": a corner " + std::to_string(worst) + " m off the pad";
  }
  return off;
}

TEST_P(PlayThrough, TheLevelEndsOnItsCompletePanelWithTheCounterSaved) {
  const LevelCase& c = GetParam();
  const std::string script = MissionScriptPath(c.levelObject);
  ASSERT_TRUE(std::filesystem::is_regular_file(script)) << "level " << c.level << " of the " << c.mode->name
                                                        << " mode has no play-through script " << script;
  game::SaveData& s = RecordOpen(c.mode->number, c.level);
  // A new player's balance: level scripts may check the balance their coins make.
  const int before = s.Coins;
  ASSERT_TRUE(game::KVR_SaveLoad::SaveProgress());
  ASSERT_TRUE(h.LoadScene(game::ScenesName(c.mode->scene)));
  h.Step(2);
  CoinPickups* pickups = h.Find(std::string("Levels/") + c.levelObject)->AddComponent<CoinPickups>();
  // The road car in army colours in the army mode, in its own in the road mode.
  const bool army = c.mode->paint == game::ModePaint::Army;
  eng::GameObject* shell = h.Find(std::string("Levels/") + c.levelObject + "/RoadCar(Clone)/Shell");
  if (army) {
    ASSERT_TRUE(shell);
  }
  if (shell) {
    EXPECT_EQ(shell->GetComponent<eng::MeshRenderer>()->materials().at(0).name, army ? "ArmyPaint" : "Paint");
  }
  // Every on-screen control the player must touch lies above the strip the house-ads banner
  // takes along the bottom edge.
  const float banner = kits::HouseAdsView::kBannerHeight * 720 / kits::HouseAdsView::kShortSide;
  auto controls = h.Find(std::string("Levels/") + c.levelObject)->GetComponentsInChildren<kits::TouchControl>();
  EXPECT_FALSE(controls.empty());
  for (kits::TouchControl* tc : controls) {
    auto rect = tc->gameObject().GetComponent<eng::RectTransform>()->screenRect();
    ASSERT_TRUE(rect) << tc->gameObject().name();
    EXPECT_GE(rect->y, banner) << c.levelObject << "/" << tc->gameObject().name();
  }
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(script);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NE(game::GameManager::Instance().GameStatus, "Loose");
  EXPECT_EQ(SavedCounter(*c.mode), c.level + 1);
  h.RunSeconds(2);  // the panel's reward has been paid and counted up
  const int reward = PanelReward();
  EXPECT_GT(reward, 0);
  EXPECT_EQ(Saved("Coins"), before + reward + pickups->coins)
      << "reward " << reward << ", " << pickups->pickups << " coins picked up paying " << pickups->coins;
  // The map follows the driven vehicle, except in the parking mode, which never points it.
  kits::MiniMap* map = h.Find("GameController/Canvas/HUD/MiniMap")->GetComponent<kits::MiniMap>();
  EXPECT_EQ(map->target.Get() == nullptr, c.mode->Parking());
  // A parking level is won by parking: the car stopped inside the bay's marking. The mode
  // hands over to no other vehicle, so every bay ends the level, and each fills its ring.
  if (c.mode->Parking()) {
    for (game::ChangePlayer* point : h.Find(std::string("Levels/") + c.levelObject)->GetComponentsInChildren<game::ChangePlayer>()) {
      EXPECT_TRUE(point->_isLastPoint) << point->gameObject().name();
      EXPECT_TRUE(point->ParkImgFill.Get()) << point->gameObject().name();
    }
    ASSERT_TRUE(kits::CarKit::PlayerVehicle());
    EXPECT_EQ(OffTheBays(*h.Find(std::string("Levels/") + c.levelObject), kits::CarKit::PlayerVehicle()->gameObject()), "");
  }
}

// The buttons of the real panels, pressed as a player would: pause and resume, then the next
// level from the complete panel once its reward has been counted.
class Panels : public PlayThrough {};

TEST_F(Panels, PauseResumeAndNextLevelByTheirButtons) {
  Record(1, 1);
  ASSERT_TRUE(h.LoadScene("GamePlay"));
  eng::ScriptResult r = eng::ScriptRunner(h).Run(R"(frames 2
tap @GameController/Canvas/HUD/PauseButton
expect active @GameController/Canvas/PauseMenu
expect log "Scene : Game Play - Level : 1"
expect active @Levels/Vehicles01/TutorialUI/Msg1
tap @GameController/Canvas/PauseMenu/Card/Buttons/Resume
expect inactive @GameController/Canvas/PauseMenu
autopilot @Levels/Vehicles01/Route 14
wait 22
expect active @GameController/Canvas/LevelComplete/Card/Buttons
expect text @GameController/Canvas/LevelComplete/Card/Reward "160"
tap @GameController/Canvas/LevelComplete/Card/Buttons/Next
frames 3
expect scene GamePlay
expect value GameManager.CurrentLevel 2
expect active @Levels/Vehicles02
)");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(game::SaveData::Instance->Coins, 160);
  EXPECT_EQ(Saved("Coins"), 160);
}

// A first launch with the game's own build list: consent, splash, main menu, the road
// vehicles' first level, the vehicle selection, then the level driven to its end.
class FirstLaunch : public MissionTest {
 protected:
  FirstLaunch() {
    h.engine().buildList().clear();
    eng::Json list = eng::Json::parse(*eng::File::ReadAllText(
        eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scenes"), "buildlist.json")));
    for (const auto& e : list["scenes"]) h.engine().buildList().push_back({e["name"], e["file"], {}});
  }
};

TEST_F(FirstLaunch, TheMenusLeadToTheFirstLevelWhichEndsOnItsCompletePanel) {
  game::StartNewRun();
  ASSERT_TRUE(h.LoadScene("Consent"));
  eng::ScriptResult r = eng::ScriptRunner(h).Run(R"(frames 2
press ConsentScript.Yes
wait 6
expect scene MainMenu
press KVR_MainMenu.PlayBtn
frames 2
expect scene LevelSelection
press KVR_LevelSelection.ModeSelect 1
frames 2
tap @KVR_LevelSelection.LevelsPanel/1
wait 2.5
expect scene PlayerSelection
press KVR_PlayerSelection.PlayLevels
wait 6
expect scene GamePlay
expect active @Levels/Vehicles01
autopilot @Levels/Vehicles01/Route 14
wait 22
expect active @GameController/Canvas/LevelComplete
)");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(Saved("VehicleLevel"), 2);
  EXPECT_EQ(Count(analytics->calls, "LogEvent mode1_level_0started mode10started mode1_started"), 1);
  EXPECT_EQ(Count(analytics->calls, "LogEvent mode1_level_0complete mode1_0complete mode1_complete"), 1);
}

// The vehicle picked on the selection screen drives the road levels (never the army mode's): it
// stands at the level's spawn point as the kit's player car, in its stage model's paint, and
// the level's play-through still ends on its complete panel. A name the catalogue does not
// know, or no pick, leaves the level's own car.
struct PickCase {
  const char* name;
  const char* picked;
  int mode, level;
  const char* levelObject;
  const char* counter;
  const char* car;  // the spawned player car's object name
  int logLines;     // "LevelManager: " lines expected
};

class PickedCar : public GameScenes, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickedCar, ThePlayerDrivesThePickedVehicleThroughTheLevel) {
  const PickCase& c = GetParam();
  game::SaveData& s = Record(c.mode, c.level);
  s.VehicleLevel = s.ArmyLevel = c.level;
  game::GameManager::Instance().SelectedVehicle = c.picked;
  ASSERT_TRUE(h.LoadScene("GamePlay"));
  h.Step(2);
  const std::string level = std::string("Levels/") + c.levelObject;
  eng::GameObject* car = h.Find(level + "/" + c.car);
  ASSERT_TRUE(car) << c.car;
  game::LevelManager* lm = h.Find(level)->GetComponent<game::LevelManager>();
  ASSERT_FALSE(lm->SpawnedPlayers.empty());
  EXPECT_EQ(lm->SpawnedPlayers[0].Get(), car);
  EXPECT_EQ(&kits::CarKit::PlayerVehicle()->gameObject(), car);
  eng::Vec3 spawn = lm->players[0].spawnPoint->position();
  EXPECT_NEAR(car->transform().position().x, spawn.x, 0.3f);
  EXPECT_NEAR(car->transform().position().z, spawn.z, 0.3f);
  const bool picked = std::string(c.car) != "RoadCar(Clone)";
  EXPECT_EQ(h.Find(level + "/RoadCar(Clone)") != nullptr, !picked);
  const eng::Material paint = car->transform().Find("Shell")->gameObject().GetComponent<eng::MeshRenderer>()->materials().at(0);
  if (c.mode == 6) {
    EXPECT_EQ(paint.name, "ArmyPaint");
  } else if (picked) {
    // The paint of the vehicle's stage model on the selection screen.
    game::VehicleEntry vehicle;
    std::string error;
    ASSERT_TRUE(game::VehicleCatalogue::FindRoadVehicle(c.picked, vehicle, error)) << error;
    eng::GameObject* model = eng::SceneLoader::LoadPrefab(vehicle.Model, &error);
    ASSERT_TRUE(model) << error;
    const eng::Material stage =
        model->transform().Find("Body")->gameObject().GetComponent<eng::MeshRenderer>()->materials().at(0);
    EXPECT_EQ(paint.name, stage.name);
    EXPECT_EQ(paint.color, stage.color);
  }
  EXPECT_EQ(h.LogCount("LevelManager: "), c.logLines);
  if (c.logLines) {
    EXPECT_TRUE(h.LogContains(std::string("LevelManager: no road vehicle named '") + c.picked +
                              "', the level's own car is driven"));
  }
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(MissionScriptPath(c.levelObject));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NE(game::GameManager::Instance().GameStatus, "Loose");
  EXPECT_EQ(Saved(c.counter), c.level + 1);
}

// Each catalogue vehicle's car: its top speed is the speed bar's figure (km/h), and a longer
// acceleration or handling bar means more engine force per kilogram or more grip.
TEST_F(GameScenes, EachRoadVehicleDrivesAsItsAttributeBarsShow) {
  std::vector<game::VehicleEntry> vehicles;
  std::string error;
  ASSERT_TRUE(game::VehicleCatalogue::Load(game::VehicleCatalogue::kRoadVehicles, vehicles, error)) << error;
  struct Drives {
    float accel, grip;
  };
  std::vector<Drives> cars;
  for (const game::VehicleEntry& v : vehicles) {
    eng::GameObject* tmpl = eng::SceneLoader::LoadPrefab(v.Drivable, &error);
    ASSERT_TRUE(tmpl) << v.Name << ": " << error;
    auto* car = tmpl->GetComponent<kits::CarController>();
    auto* body = tmpl->GetComponent<eng::Rigidbody>();
    ASSERT_TRUE(car && body) << v.Name;
    EXPECT_EQ(tmpl->tag(), "Player") << v.Name;
    kits::CarTuning t = car->preset == kits::CarPreset::Custom ? car->tuning : kits::CarController::PresetTuning(car->preset);
    EXPECT_NEAR(t.maxSpeed * 3.6f, v.Speed, 1.0f) << v.Name;
    cars.push_back({t.engineForce / body->mass(), t.wheel.frictionSlip});
  }
  for (size_t i = 0; i < vehicles.size(); ++i)
    for (size_t j = 0; j < vehicles.size(); ++j) {
      if (vehicles[i].Acceleration < vehicles[j].Acceleration) {
        EXPECT_LT(cars[i].accel, cars[j].accel) << vehicles[i].Name << " / " << vehicles[j].Name;
      }
      if (vehicles[i].Handling < vehicles[j].Handling) {
        EXPECT_LT(cars[i].grip, cars[j].grip) << vehicles[i].Name << " / " << vehicles[j].Name;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Picks, PickedCar,
    ::testing::Values(PickCase{"Taxi", "Taxi", 1, 1, "Vehicles01", "VehicleLevel", "Taxi(Clone)", 0},
                      PickCase{"SportsCoupeHandsOver", "Sports Coupe", 1, 4, "Vehicles04", "VehicleLevel",
                               "SportsCoupe(Clone)", 0},
                      PickCase{"DeliveryVanHurdles", "Delivery Van", 1, 2, "Vehicles02", "VehicleLevel",
                               "DeliveryVan(Clone)", 0},
                      PickCase{"PickupTownLoop", "Pickup", 1, 5, "Vehicles05", "VehicleLevel", "Pickup(Clone)", 0},
                      PickCase{"CityHatchHarbourTown", "City Hatch", 1, 6, "Vehicles06", "VehicleLevel",
                               "CityHatch(Clone)", 0},
                      // The army mode has no vehicle choice: a road car left picked is not driven.
                      PickCase{"ArmyLeavesALeftoverPick", "Police Cruiser", 6, 1, "Vehicles01", "ArmyLevel",
                               "RoadCar(Clone)", 0},
                      PickCase{"UnknownName", "Hovercraft", 1, 1, "Vehicles01", "VehicleLevel", "RoadCar(Clone)", 1},
                      PickCase{"NoPick", "", 1, 1, "Vehicles01", "VehicleLevel", "RoadCar(Clone)", 0}),
    [](const ::testing::TestParamInfo<PickCase>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(Levels, PlayThrough, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& i) { return i.param.name; });

// The level lists the modes table reads from the scene files are the lists the loaded
// scenes' mission controller plays.
TEST_F(Panels, TheModesTableReadsTheLevelListsTheScenesPlay) {
  for (const game::ModeInfo& m : game::AllModes()) {
    if (!m.Driving()) continue;
    SCOPED_TRACE(m.name);
    Record(m.number, 1);
    ASSERT_TRUE(h.LoadScene(game::ScenesName(m.scene)));
    ASSERT_TRUE(game::KVR_GameController::instance);
    const std::vector<game::Level_Data>* list = game::KVR_GameController::instance->LevelsOfMode(m.number);
    ASSERT_TRUE(list);
    const std::vector<std::string>& objects = game::LevelObjects(m);
    ASSERT_EQ(static_cast<int>(list->size()), game::LevelCount(m));
    ASSERT_GT(list->size(), 0u);
    for (size_t i = 0; i < list->size(); ++i) {
      ASSERT_TRUE((*list)[i].LevelObject) << i;
      EXPECT_EQ((*list)[i].LevelObject->name(), objects[i]);
    }
  }
}

}  // namespace
}  // namespace missiontest
