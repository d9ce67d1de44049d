/*
 * Builds a whole driving-mission scene as JSON text, loads it on the headless harness, and gives
 * tests helpers to set the save record, move the player and read back what happened. Control runs
 * from Record to Play, which stores the text that the scene builder registered in the constructor
 * then parses; Record has to come first because it starts a new run and replaces the save data.
 * GameScenes swaps the built scene for the game's scene files, while CoinPickups and Paving watch
 * or measure a loaded level. Services and managers outlive a single test, so the destructor undoes
 * them.
 */
#include "MissionFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/File.h"
#include "engine/core/SceneLoader.h"
#include "engine/media/AudioSystem.h"
#include "engine/media/MeshRenderer.h"
#include "game/RegisterGame.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/StartUp.h"
#include "game/menus/MoneyCounterAdd.h"
#include "game/missions/KVR_GameController.h"
#include "engine/physics/BoxCollider.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/KVR_AdsManager.h"
#include "kits/RegisterKits.h"

namespace missiontest {

void RegisterEverything() {
  eng::RegisterEngineTypes();
  kits::RegisterKitTypes();
  game::RegisterGameTypes();
}

namespace {

// Runs while the harness member is being initialised, so the types are registered before the
// harness exists. MISSION_ECHO counts as set whatever its value, since only an unset variable
// gives null.
eng::HarnessOptions Options(unsigned seed) {
  RegisterEverything();
  eng::HarnessOptions o;
  o.seed = seed;
  o.echoLog = std::getenv("MISSION_ECHO") != nullptr;
  return o;
}

// A level: its root (hidden until chosen) with a finish box at the origin.
std::string LevelObject(const std::string& name) {
  return R"({"name": ")" + name + R"(", "active": false, "children": [
      {"name": "Finish", "components": [{"type": "BoxCollider", "size": [6, 4, 2]}, {"type": "FinishPoint"}]}]})";
}

// Numbers the entries from 1 and joins them with commas: prefix V and count 2 give Levels/V1 and
// Levels/V2. `extra` lands inside the braces right after the path, so it has to start with its own
// comma.
std::string LevelEntries(const std::string& prefix, int count, const std::string& extra = "") {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) out += ", ";
    out += R"({"LevelObject": "Levels/)" + prefix + std::to_string(i) + "\"" + extra + "}";
  }
  return out;
}

}  // namespace

std::string MissionSceneText(const std::string& extraObjects, const std::string& controllerExtra) {
  std::string levels;
  auto add = [&](const std::string& prefix, int count) {
    // The separator depends on the whole string, not on i, because later calls append to the same
    // list: V1 gets no comma before it, A1 does.
    for (int i = 1; i <= count; ++i) levels += (levels.empty() ? "" : ", ") + LevelObject(prefix + std::to_string(i));
  };
  // These counts have to match the LevelEntries calls below, or the controller would name level
  // objects that the scene does not hold.
  add("V", 6);
  add("A", 4);
  add("P", 1);
  add("K", 1);
  add("F", 1);
  // The spots lie apart on the z axis so that one can be touched without the others: player at
  // -40, finish at 0, fuel can at 30, water at 60. Gravity is off, so the body does not drop from
  // where a test puts it.
  return R"({"objects": [
  {"name": "GameController", "tag": "GameController", "components": [{"type": "KVR_GameController",
    "GameWinDelay": 1, "GameLooseDelay": 1.5, "SequenceID": "OnSuccess",
    "PreviousScene": "MainMenu", "NextScene": "GamePlay",
    "Game_Elements": {"LevelComplete": "Canvas/LevelComplete", "FinalComplete": "Canvas/FinalComplete",
      "LevelFailed": "Canvas/LevelFailed", "PauseMenu": "Canvas/PauseMenu", "LoadingScreen": "Canvas/LoadingScreen",
      "Timer": "Canvas/Timer", "Timer_txt": "Canvas/Timer", "Petrolbar": "Canvas/FuelGauge/Bar"},
    "SFX_Elements": {"BGMusicLoops": ["SFXController/Music"], "LevelCompleteSFX": "win", "LevelFailedSFX": "fail",
      "Parksound": "park", "ParkStartsound": "beep", "CountDown": "SFXController/CountDown"},
    "Vehicles_Levels": [)" + LevelEntries("V", 6) + R"(],
    "Animal_Levels": [)" + LevelEntries("A", 4) + R"(],
    "Plane_Levels": [)" + LevelEntries("P", 1) + R"(],
    "Parking_Levels": [)" + LevelEntries("K", 1, R"(, "isPetrol": true)") + R"(],
    "Formula_Levels": [)" + LevelEntries("F", 1) + R"(],
    "Petrols": "Petrols", "CoinAmount": "Canvas/Coins")" + controllerExtra + R"(}]},
  {"name": "SFXController", "children": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_road", "loop": true}]},
    {"name": "CountDown", "active": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "LevelComplete"}, {"name": "FinalComplete"}, {"name": "LevelFailed"}, {"name": "PauseMenu"},
    {"name": "LoadingScreen"}, {"name": "Timer", "components": [{"type": "Text"}]},
    {"name": "Coins", "components": [{"type": "Text"}]},
    {"name": "FuelGauge", "children": [{"name": "Bar", "components": [{"type": "Image"}]}]}]},
  {"name": "Levels", "children": [)" + levels + R"(]},
  {"name": "Petrols", "children": [
    {"name": "Can", "position": [0, 0, 30], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
       {"type": "AudioSource", "clip": "chime", "playOnAwake": false}, {"type": "Petrol"}],
     "children": [{"name": "Model"}]}]},
  {"name": "Water", "position": [0, 0, 60], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6]},
     {"type": "WaterTrigger"}]},
  {"name": "Player", "tag": "Player", "position": [0, 0, -40], "components": [
     {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 1, 2]}]})" +
         extraObjects + R"(
]})";
}

MissionTest::MissionTest(unsigned seed) : h(Options(seed)) {
  ads = kits::AdService::InstallNew<kits::RecordingAdService>();
  analytics = kits::AnalyticsService::InstallNew<kits::RecordingAnalyticsService>();
  game::AnalyticsManager::OnCheckCompleted(kits::DependencyStatus::Available);
  // The record of played clips is static, so clips from an earlier test would otherwise be counted
  // in this one.
  eng::AudioSystem::ClearRecord();
  // The screens' build indices; the menus are empty stand-ins here.
  for (const char* name : {"SplashScreen", "MainMenu", "LevelSelection", "PlayerSelection"})
    h.AddScene(name, [](eng::Scene&) { return true; });
  // Reads sceneText_ when the load happens, not at registration, so one registration serves
  // whatever text Play stored last. The check is an EXPECT because an ASSERT cannot stand in a
  // function that returns a value.
  h.AddScene("GamePlay", [this](eng::Scene& s) {
    std::string error;
    bool ok = eng::SceneLoader::LoadSceneJson(eng::Json::parse(sceneText_), "mission", s, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  });
}

// The harness is a member, so it is still alive here and is torn down only after the services are
// gone.
MissionTest::~MissionTest() {
  kits::AdService::Remove();
  kits::AnalyticsService::Remove();
  game::AnalyticsManager::ResetForNewRun();
  game::KVR_AdsManager::ResetForNewRun();
}

// The values are set after StartNewRun so that they stand over whatever it leaves. The reference
// points into SaveData::Instance, which the next Record replaces, so don't keep it across calls.
game::SaveData& MissionTest::Record(int mode, int level) {
  game::StartNewRun();
  game::SaveData::Instance = std::make_shared<game::SaveData>();
  game::GameManager::Instance().Initialized = true;
  game::GameManager::Instance().CurrentLevel = level;
  game::SaveData::Instance->ModesNum = mode;
  return *game::SaveData::Instance;
}

game::SaveData& MissionTest::RecordOpen(int mode, int level) {
  game::SaveData& s = Record(mode, level);
  for (int* counter : {&s.VehicleLevel, &s.AnimalLevel, &s.PlaneLevel, &s.ParkingLevel, &s.FormulaLevel, &s.ArmyLevel})
    *counter = level;
  return s;
}

// The text has to be stored before LoadScene, whose builder reads it. A failed ASSERT leaves only
// this function; the calling test carries on.
void MissionTest::Play(const std::string& sceneText) {
  sceneText_ = sceneText;
  ASSERT_TRUE(h.LoadScene("GamePlay"));
  h.Step(1);
}

// Sets the position outright, without a drive: finish boxes of the built levels sit at the origin.
// The three frames give physics time to report the contact.
void MissionTest::DriveToFinish() {
  eng::GameObject* player = h.Find("Player");
  ASSERT_TRUE(player);
  player->transform().SetPosition({0, 0, 0});
  h.Step(3);
}

int MissionTest::Saved(const std::string& key) const {
  // Comes before the file is opened, so that a save still under way is not missed.
  game::KVR_SaveLoad::FinishSaving();
  std::ifstream in(h.dataDir() + "/SavedGame.json");
  if (!in) return -1;
  std::stringstream ss;
  ss << in.rdbuf();
  eng::Json doc = eng::Json::parse(ss.str());
  return doc.value(key, -1);
}

// A missing object also gives false, so a false result alone does not prove that the object exists
// and is hidden.
bool MissionTest::Active(const std::string& path) const {
  eng::GameObject* go = h.Find(path);
  return go && go->activeInHierarchy();
}

int MissionTest::Count(const std::vector<std::string>& calls, const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

GameScenes::GameScenes(unsigned seed) : MissionTest(seed) {
  // Overwrites the entry in place, so it relies on the base constructor having filled indices 0 to
  // 4. The two entries pushed after it follow in order.
  h.engine().buildList()[4] = {"GamePlay", "GamePlay.json", {}};
  h.engine().buildList().push_back({"ParkingMode", "ParkingMode.json", {}});
  // The bonus spot of a road level opens it: a play-through that falls in leaves its level.
  h.engine().buildList().push_back({"Car2dGame", "Car2dGame.json", {}});
}

int GameScenes::PanelReward() const {
  for (const char* panel : {"GameController/Canvas/LevelComplete", "GameController/Canvas/FinalComplete"}) {
    eng::GameObject* go = h.Find(panel);
    if (go && go->activeInHierarchy())
      if (auto* counter = go->GetComponent<game::MoneyCounterAdd>()) return counter->levelCompleteReward;
  }
  return 0;
}

// Starts a new run and loads the scene just to count, so whatever record and scene a test had
// before are lost.
int GameScenes::LevelCount(int mode) {
  Record(mode, 1);
  if (!h.LoadScene("GamePlay") || !game::KVR_GameController::instance) return 0;
  const std::vector<game::Level_Data>* list = game::KVR_GameController::instance->LevelsOfMode(mode);
  return list ? static_cast<int>(list->size()) : 0;
}

eng::GameObject* GameScenes::StartLevel(int mode, int n) {
  RecordOpen(mode, n);
  if (!h.LoadScene("GamePlay") || !game::KVR_GameController::instance) return nullptr;
  h.Step(1);
  const std::vector<game::Level_Data>* list = game::KVR_GameController::instance->LevelsOfMode(mode);
  // Levels count from 1 and the list from 0: with six levels, n = 6 reads index 5 and n = 7 gives
  // null. The check needs the loaded list, so a bad n has already replaced the run and scene.
  if (!list || n < 1 || n > static_cast<int>(list->size())) return nullptr;
  return (*list)[n - 1].LevelObject.Get();
}

std::string MissionScriptPath(const std::string& name) {
  return eng::File::Join(eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "missions"),
                         name + ".script");
}

namespace {
// A coin without a box collider is never collectable, so it can't count as a pickup either.
bool Collectable(const game::Coin& coin) {
  auto* trigger = coin.GetComponent<eng::BoxCollider>();
  return trigger && trigger->enabled();
}
}  // namespace

void CoinPickups::Update() {
  if (!gathered_) {
    gathered_ = true;
    // Gathers on the first update and includes inactive children. The starting state is stored as
    // found, so a coin whose trigger is already off is not counted until it has come on and gone
    // off again.
    for (game::Coin* coin : GetComponentsInChildren<game::Coin>(true)) seen_.push_back({coin, Collectable(*coin)});
  }
  // Bound by reference, so that the new state written at the end of the loop stays in seen_ for
  // the next frame.
  for (auto& [ref, collectable] : seen_) {
    game::Coin* coin = ref.Get();
    if (!coin) continue;
    const bool now = Collectable(*coin);
    // Counts only the change from on to off: a coin worth 5 adds 5 once, however long it stays
    // off, and 5 more if it returns and is taken again.
    if (collectable && !now) {
      coins += coin->CoinAmount;
      ++pickups;
      frames.push_back(eng::Time::frameCount());
    }
    collectable = now;
  }
}

// Compares only a renderer's first material, by exact name. The pieces keep plain pointers to the
// level's transforms, so a Paving must not be used after its level is destroyed.
Paving::Paving(eng::GameObject& level, const std::vector<std::string>& materials) {
  for (eng::MeshRenderer* r : level.GetComponentsInChildren<eng::MeshRenderer>(true)) {
    const auto& m = r->materials();
    if (m.empty() || std::find(materials.begin(), materials.end(), m[0].name) == materials.end()) continue;
    pieces.push_back({&r->transform(), r->mesh == eng::PrimitiveMesh::Cylinder, r->gameObject().name()});
  }
}

bool Paving::Under(eng::Vec3 p, float margin) const {
  for (const Piece& piece : pieces) {
    eng::Vec3 local = piece.t->InverseTransformPoint(p);
    eng::Vec3 s = piece.t->lossyScale();
    float x = local.x * s.x, z = local.z * s.z;
    if (piece.disc) {
      // The radius comes from the x scale alone, so a disc is expected to be scaled alike in x and
      // z.
      if (std::hypot(x, z) <= 0.5f * s.x + margin) return true;
    } else if (std::fabs(x) <= 0.5f * s.x + margin && std::fabs(z) <= 0.5f * s.z + margin) {
      return true;
    }
  }
  return false;
}

}  // namespace missiontest
