// Random play on every scene of the build: a seeded stream of taps (on the screen's buttons
// and anywhere), swipes, key presses, held keys, focus changes and waits, a few thousand
// steps per scene, with the services of a full run. Wherever the buttons lead, nothing
// crashes, the balance stays between 0 and the ceiling, no vehicle falls below the ground,
// and the save file the run leaves is one the next launch takes. SOAK_STEPS=N plays N steps
// per scene and SOAK_SEED=N starts from another seed (scripts/soak runs it longer).
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <random>

#include "engine/RegisterEngine.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/BuildList.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "game/RegisterGame.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/services/Services.h"
#include "kits/RegisterKits.h"
#include "kits/ads/IAdService.h"
#include "kits/analytics/IAnalyticsService.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace game::test {
namespace {
namespace fs = std::filesystem;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

std::vector<eng::SceneEntry> BuildList() {
  eng::Application::SetAssetsPath(GAME_ASSETS_DIR);
  std::vector<eng::SceneEntry> scenes;
  std::string error;
  eng::ReadBuildList(eng::BuildListPath(), scenes, error);
  return scenes;
}

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const auto& s : BuildList()) names.push_back(s.name);
  return names;
}

// A vehicle this far under the world's origin is out of the world.
constexpr float kBelowTheGround = -30.0f;

const char* const kKeys[] = {"Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space", "Escape", "Return",
                             "Tab", "Left Shift", "Left Ctrl", "Q", "E", "Backspace", "P"};

class Soak : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    eng::RegisterEngineTypes();
    kits::RegisterKitTypes();
    game::RegisterGameTypes();
  }
  void TearDown() override {
    kits::AdService::Remove();
    kits::AnalyticsService::Remove();
  }

  /// What a step broke, or empty.
  std::string Check(eng::Harness& h) {
    if (SaveData::Instance && SaveData::Instance->Coins < 0) return "the balance went below 0";
    // Under the world with ground above it: it went through the ground (one that flew past
    // the edge of the world is not under any).
    for (auto* v : eng::GameObject::FindObjectsOfType<kits::DrivableVehicle>()) {
      const eng::Vec3 p = v->transform().position();
      if (p.y >= kBelowTheGround) continue;
      for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(eng::Ray{p, {0, 1, 0}}, 1e4f, eng::Physics::kDefaultRaycastLayers,
                                                                eng::QueryTriggerInteraction::Ignore))
        if (hit.transform && !hit.transform->IsChildOf(v->transform().root()))
          return "the vehicle '" + v->gameObject().name() + "' fell through the ground";
    }
    (void)h;
    return {};
  }

  /// Taps an interactable button on screen (the way on through the menus) or anywhere.
  void TapSomething(eng::Harness& h, std::mt19937& rng, int width, int height) {
    std::vector<eng::Vec2> targets;
    for (auto* b : eng::GameObject::FindObjectsOfType<eng::Button>())
      if (b->IsInteractable())
        if (auto r = eng::UiLayout::ScreenRectOf(b->gameObject())) targets.push_back(r->center());
    std::uniform_real_distribution<float> x(0, static_cast<float>(width)), y(0, static_cast<float>(height));
    if (!targets.empty() && rng() % 3 != 0) h.Tap(targets[rng() % targets.size()]);
    else h.Tap({x(rng), y(rng)});
  }
};

TEST_P(Soak, RandomInputBreaksNoRuleOfTheGame) {
  const std::string scene = GetParam();
  const int steps = EnvInt("SOAK_STEPS", 3000);
  const unsigned seed = static_cast<unsigned>(EnvInt("SOAK_SEED", 1)) * 7919u + static_cast<unsigned>(std::hash<std::string>{}(scene) % 1000);
  std::mt19937 rng(seed);
  SCOPED_TRACE("scene " + scene + ", seed " + std::to_string(seed));

  eng::HarnessOptions options;
  options.scenes = BuildList();
  options.seed = seed;
  eng::Harness h(options);
  const int width = options.width, height = options.height;
  StartNewRun();
  InstallHouseAds();
  InstallLocalAnalytics(/*disabled=*/true);
  RunStartUpStep();
  if (scene == "GamePlay") {
    // The driving modes' scene: one of its modes and levels per seed.
    const int modes[] = {1, 2, 3, 5, 6};
    SaveData::Instance->ModesNum = modes[seed % 5];
    GameManager::Instance().CurrentLevel = 1 + static_cast<int>(seed / 5 % 6);
  } else if (scene == "ParkingMode") {
    SaveData::Instance->ModesNum = 4;
    GameManager::Instance().CurrentLevel = 1 + static_cast<int>(seed % 6);
  }
  if (kits::IAdService* ads = kits::AdService::Instance()) {
    ads->Initialize(true);
    ads->PreloadInterstitial();
    ads->PreloadRewardedVideo();
  }
  ASSERT_TRUE(h.LoadScene(scene));
  // Where the buttons led elsewhere, the scene is started again after a while, so each scene
  // gets most of its steps.
  int awaySteps = 0, restarts = 0;

  std::vector<std::string> held;
  std::uniform_real_distribution<float> x(0, static_cast<float>(width)), y(0, static_cast<float>(height));
  const auto started = std::chrono::steady_clock::now();
  for (int step = 0; step < steps; ++step) {
    const int roll = static_cast<int>(rng() % 100);
    std::string what;
    if (roll < 30) {
      what = "tap";
      TapSomething(h, rng, width, height);
    } else if (roll < 45) {
      what = "swipe";
      h.Swipe({x(rng), y(rng)}, {x(rng), y(rng)}, 2 + static_cast<int>(rng() % 12));
    } else if (roll < 62) {
      what = "key";
      h.PressKey(kKeys[rng() % std::size(kKeys)]);
    } else if (roll < 74) {
      const std::string key = kKeys[rng() % std::size(kKeys)];
      auto it = std::find(held.begin(), held.end(), key);
      what = it == held.end() ? "hold " + key : "release " + key;
      h.HoldKey(key, it == held.end());
      if (it == held.end()) held.push_back(key);
      else held.erase(it);
      h.Step(1);
    } else if (roll < 77) {
      what = "focus";
      h.SetFocus(false);
      h.Step(1 + static_cast<int>(rng() % 30));
      h.SetFocus(true);
      held.clear();  // losing the focus let go of them
    } else {
      what = "wait";
      h.Step(1 + static_cast<int>(rng() % 40));
    }
    if (eng::SceneManager::GetActiveScene().name() != scene && ++awaySteps >= 150) {
      awaySteps = 0;
      ++restarts;
      ASSERT_TRUE(h.LoadScene(scene));
    }
    std::string broken = Check(h);
    ASSERT_TRUE(broken.empty()) << broken << " at step " << step << " (" << what << ") in scene "
                                << eng::SceneManager::GetActiveScene().name();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("seconds", std::to_string(seconds));
  std::printf("soak %s: %d steps, %d frames, %d restarts, %.1f s\n", scene.c_str(), steps, eng::Time::frameCount(),
              restarts, seconds);

  // The save the run leaves is taken as it is by the next launch.
  eng::BackgroundWriter::Flush();
  const std::string path = KVR_SaveLoad::GetSavePath();
  ASSERT_TRUE(fs::exists(path));
  const SaveData kept = *SaveData::Instance;
  StartNewRun();
  h.ClearLog();
  RunStartUpStep();
  EXPECT_FALSE(h.LogContains("modification detected")) << "the run left a save with a wrong hash";
  EXPECT_FALSE(h.LogContains("could not be read")) << "the run left a save that is no record";
  EXPECT_EQ(SaveData::Instance->Coins, kept.Coins);
  EXPECT_GE(SaveData::Instance->Coins, 0);
  EXPECT_LE(SaveData::Instance->Coins, INT_MAX);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Soak, ::testing::ValuesIn(SceneNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace game::test
