// The busiest shipped driving level (the one with the most objects) played by its script,
// headless, through the whole engine: scene and prefabs, the mission controller and the
// level's objects, the vehicle kit on Bullet, the autopilot, follow camera, mini-map, coin
// flight, UI and audio mixing, on the harness' virtual clock.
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
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "game/RegisterGame.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "kits/RegisterKits.h"

namespace {

void RegisterAll() {
  eng::RegisterEngineTypes();
  kits::RegisterKitTypes();
  game::RegisterGameTypes();
}

int CountObjects(const eng::GameObject& go) {
  int n = 1;
  for (int i = 0; i < go.transform().childCount(); ++i) n += CountObjects(go.transform().GetChild(i)->gameObject());
  return n;
}

/// The road-vehicle level of the GamePlay scene with the most objects: (level number, name).
std::pair<int, std::string> BusiestLevel() {
  const char* names[] = {"Vehicles01", "Vehicles02", "Vehicles03", "Vehicles04"};
  eng::Harness h;  // prefabs load into an engine
  std::pair<int, std::string> best{1, names[0]};
  int most = 0;
  for (int i = 0; i < 4; ++i) {
    std::string error;
    eng::GameObject* level = eng::SceneLoader::LoadPrefab(std::string("levels/") + names[i], &error);
    if (level && CountObjects(*level) > most) {
      most = CountObjects(*level);
      best = {i + 1, names[i]};
    }
  }
  return best;
}

struct Run {
  bool ok = false;
  double simulated = 0, wall = 0;
};

Run Play(int level, const std::string& name) {
  eng::HarnessOptions o;
  o.scenes = {{"SplashScreen", "", [](eng::Scene&) { return true; }}, {"MainMenu", "", [](eng::Scene&) { return true; }},
              {"LevelSelection", "", [](eng::Scene&) { return true; }}, {"PlayerSelection", "", [](eng::Scene&) { return true; }},
              {"GamePlay", "GamePlay.json", {}}};
  eng::Harness h(o);
  game::StartNewRun();
  game::SaveData::Instance = std::make_shared<game::SaveData>();
  game::SaveData::Instance->VehicleLevel = level;
  game::GameManager::Instance().Initialized = true;
  game::GameManager::Instance().CurrentLevel = level;
  Run r;
  auto start = std::chrono::steady_clock::now();
  if (!h.LoadScene("GamePlay")) {
    std::fprintf(stderr, "the scene GamePlay did not load: %s\n", h.log().empty() ? "" : h.log().back().text.c_str());
    return r;
  }
  std::string script = eng::File::Join(
      eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "missions"), name + ".script");
  eng::ScriptResult s = eng::ScriptRunner(h).RunFile(script);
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
  auto [level, name] = BusiestLevel();
  std::vector<double> factor;
  double simulated = 0;
  for (int round = 0; round < 5; ++round) {
    Run r = Play(level, name);
    if (!r.ok) {
      std::fprintf(stderr, "%s: the script did not finish the level\n", name.c_str());
      return 1;
    }
    simulated = r.simulated;
    factor.push_back(r.simulated / r.wall);
  }
  std::printf("%s (level %d of the road vehicles): %.1f simulated seconds per run\n", name.c_str(), level, simulated);
  bench::PrintRatio("driving_realtime_factor", bench::Median(factor), ">=", 60);
  return 0;
}
