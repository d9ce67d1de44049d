// The busiest driving level played by its script, headless, through the whole engine: scene
// and prefabs, the mission controller and the level's objects, the vehicle kits on Bullet,
// the autopilot, follow camera, mini-map, coin flight, UI and audio mixing, on the harness'
// virtual clock.
//
// The level is chosen from the content, so the choice stays right as levels are added: every
// level of every driving mode's list (GamePlay's road, animal, plane and formula lists,
// ParkingMode's parking list) is started in its scene, and the one with the most physics
// components under its root once its vehicles are spawned (rigidbodies and colliders) is
// played by its script, assets/scripts/missions/<level>.script. BENCH_LEVELS=1 lists every
// level with its count.
//
// Prints "ratio driving_realtime_factor VALUE target >= 60": simulated seconds per wall
// second, the median of five runs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/Ratio.h"
#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "game/RegisterGame.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/missions/KVR_GameController.h"
#include "kits/RegisterKits.h"

namespace {

void RegisterAll() {
  eng::RegisterEngineTypes();
  kits::RegisterKitTypes();
  game::RegisterGameTypes();
}

/// A level of a driving mode's list, as the content names it.
struct Level {
  std::string scene;  // "GamePlay" or "ParkingMode"
  int mode = 1, level = 1;
  std::string name;   // the level object's name, also its script's
  int bodies = 0;     // rigidbodies and colliders under the level once started
};

/// The game's driving scenes at their build indices, with stand-ins for the menus.
eng::HarnessOptions DrivingScenes() {
  eng::HarnessOptions o;
  auto none = [](eng::Scene&) { return true; };
  o.scenes = {{"SplashScreen", "", none},   {"MainMenu", "", none}, {"LevelSelection", "", none},
              {"PlayerSelection", "", none}, {"GamePlay", "GamePlay.json", {}}, {"ParkingMode", "ParkingMode.json", {}}};
  return o;
}

/// A fresh record that plays `level` of `mode` (every counter opened that far).
void ChooseLevel(int mode, int level) {
  game::StartNewRun();
  game::SaveData::Instance = std::make_shared<game::SaveData>();
  game::SaveData& s = *game::SaveData::Instance;
  s.ModesNum = mode;
  for (int* counter : {&s.VehicleLevel, &s.AnimalLevel, &s.PlaneLevel, &s.ParkingLevel, &s.FormulaLevel, &s.ArmyLevel})
    *counter = level;
  game::GameManager::Instance().Initialized = true;
  game::GameManager::Instance().CurrentLevel = level;
}

/// Every level of the driving lists (mode 6 plays mode 1's list in other paint: left out).
std::vector<Level> DrivingLevels() {
  std::vector<Level> out;
  const std::pair<const char*, std::vector<int>> scenes[] = {{"GamePlay", {1, 2, 3, 5}}, {"ParkingMode", {4}}};
  for (const auto& [scene, modes] : scenes) {
    eng::Harness h(DrivingScenes());
    ChooseLevel(modes.front(), 1);
    if (!h.LoadScene(scene)) continue;
    auto* controller = game::KVR_GameController::instance.Get();
    if (!controller) continue;
    for (int mode : modes) {
      const std::vector<game::Level_Data>* list = controller->LevelsOfMode(mode);
      if (!list) continue;
      for (size_t i = 0; i < list->size(); ++i)
        if (const eng::GameObject* root = (*list)[i].LevelObject.Get())
          out.push_back({scene, mode, static_cast<int>(i) + 1, root->name()});
    }
  }
  return out;
}

std::string ScriptOf(const std::string& level) {
  return eng::File::Join(eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "missions"),
                         level + ".script");
}

/// Starts each level in its scene and counts its physics; the busiest one with a script.
Level BusiestLevel() {
  Level best;
  for (Level& l : DrivingLevels()) {
    if (!eng::File::Exists(ScriptOf(l.name))) {
      std::fprintf(stderr, "%s has no play-through script; left out\n", l.name.c_str());
      continue;
    }
    eng::Harness h(DrivingScenes());
    ChooseLevel(l.mode, l.level);
    if (!h.LoadScene(l.scene)) continue;
    h.Step(2);  // the level's vehicles are spawned
    eng::GameObject* root = h.Find("Levels/" + l.name);
    if (!root) continue;
    l.bodies = static_cast<int>(root->GetComponentsInChildren<eng::Rigidbody>().size() +
                                root->GetComponentsInChildren<eng::Collider>().size());
    if (std::getenv("BENCH_LEVELS")) std::printf("%s: %d\n", l.name.c_str(), l.bodies);
    if (l.bodies > best.bodies) best = l;
  }
  return best;
}

struct Run {
  bool ok = false;
  double simulated = 0, wall = 0;
};

Run Play(const Level& l) {
  eng::Harness h(DrivingScenes());
  ChooseLevel(l.mode, l.level);
  Run r;
  auto start = std::chrono::steady_clock::now();
  if (!h.LoadScene(l.scene)) {
    std::fprintf(stderr, "the scene %s did not load: %s\n", l.scene.c_str(), h.log().empty() ? "" : h.log().back().text.c_str());
    return r;
  }
  eng::ScriptResult s = eng::ScriptRunner(h).RunFile(ScriptOf(l.name));
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.simulated = eng::Time::realtimeSinceStartup();
  r.ok = s.ok;
  if (!s.ok) std::fprintf(stderr, "%s\n", s.message.c_str());
  return r;
}

}  // namespace

int main() {
  RegisterAll();
  eng::Debug::SetEchoToStderr(std::getenv("BENCH_ECHO") != nullptr);
  const Level level = BusiestLevel();
  if (level.name.empty()) {
    std::fprintf(stderr, "no driving level with a play-through script was found\n");
    return 1;
  }
  std::vector<double> factor;
  double simulated = 0;
  for (int round = 0; round < 5; ++round) {
    Run r = Play(level);
    if (!r.ok) {
      std::fprintf(stderr, "%s: the script did not finish the level\n", level.name.c_str());
      return 1;
    }
    simulated = r.simulated;
    factor.push_back(r.simulated / r.wall);
  }
  std::printf("%s (%s, mode %d, level %d; %d rigidbodies and colliders): %.1f simulated seconds per run\n",
              level.name.c_str(), level.scene.c_str(), level.mode, level.level, level.bodies, simulated);
  bench::PrintRatio("driving_realtime_factor", bench::Median(factor), ">=", 60);
  return 0;
}
