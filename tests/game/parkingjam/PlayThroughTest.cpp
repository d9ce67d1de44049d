// Every shipped level is played through the real scene by a steady player: the cars in the
// solver's order, one swipe each, waiting on the pedestrian's levels until she is off the
// road and walking away. The complete panel comes up and the reward (50 coins a car) is saved.
// The pedestrian's levels are played on several seeds (her turns are random), and she must
// stay in the camera's view all along. The camera shows each car park big: most of the
// screen's width. PJ_SEEDS=N plays each of them on N seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ModeFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Camera.h"
#include "engine/testing/ScriptRunner.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/parkingjam/LevelExpander.h"
#include "game/parkingjam/ParkingJamLevel.h"

namespace {

const std::vector<game::LevelLayout>& Levels() {
  static std::vector<game::LevelLayout> levels = [] {
    pjtest::RegisterEverything();
    if (const char* dir = std::getenv("GAME_ASSETS_DIR")) eng::Application::SetAssetsPath(dir);
    std::string error;
    auto l = game::LoadLevelLayouts(error);
    EXPECT_TRUE(error.empty()) << error;
    return l;
  }();
  return levels;
}

/// One harness for all the play-throughs (the level templates are made once); each play is
/// a fresh load of the scene with a fresh record, as when a player picks the level. It goes
/// when the tests are over, before the program's exit tears down what the engine keeps.
class SharedHarnessEnvironment : public ::testing::Environment {
 public:
  static eng::Harness& Get() {
    if (!harness) harness = std::make_unique<eng::Harness>(pjtest::ModeOptions(1));
    return *harness;
  }
  void TearDown() override { harness.reset(); }

 private:
  static inline std::unique_ptr<eng::Harness> harness;
};
[[maybe_unused]] ::testing::Environment* const kSharedHarness =
    ::testing::AddGlobalTestEnvironment(new SharedHarnessEnvironment);

eng::Harness& SharedHarness() { return SharedHarnessEnvironment::Get(); }

/// The car park inside its walls as the main camera shows it, in pixels (origin bottom-left).
struct LotRect {
  float left = 0, right = 0, bottom = 0, top = 0;
};

LotRect LotOnScreen(const game::LevelLayout& level) {
  LotRect r{1e9f, -1e9f, 1e9f, -1e9f};
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return {};
  game::ParkGeometry g(level);
  const float x = g.halfWidth + game::ParkGeometry::kWallInset, z = g.halfHeight + game::ParkGeometry::kWallInset;
  for (eng::Vec3 corner : {eng::Vec3{-x, 0, -z}, eng::Vec3{x, 0, -z}, eng::Vec3{-x, 0, z}, eng::Vec3{x, 0, z}}) {
    eng::Vec3 p = cam->WorldToScreenPoint(corner);
    r.left = std::min(r.left, p.x), r.right = std::max(r.right, p.x);
    r.bottom = std::min(r.bottom, p.y), r.top = std::max(r.top, p.y);
  }
  return r;
}

/// Plays level `number` on `seed` at `scale` times the game's speed (PJ_SCALE=N overrides it),
/// through the same engine path. `savedCoins`: the balance in the save file afterwards.
pjtest::PlayOutcome Play(int number, unsigned seed, float scale, int* cars = nullptr, int* savedCoins = nullptr,
                         LotRect* lot = nullptr) {
  eng::Harness& h = SharedHarness();
  eng::Random::InitState(seed);
  game::SaveData& save = pjtest::FreshRecord(number);
  save.ModesNum = 7;  // the bought mode: no trial panel on level 3
  std::string error;
  EXPECT_TRUE(pjtest::StartMode(h, &error)) << error;
  if (!game::ParkingJamLevel::instance) return {};
  if (cars) *cars = game::ParkingJamLevel::instance->totalVehicles;
  if (lot) *lot = LotOnScreen(Levels()[number - 1]);
  if (const char* env = std::getenv("PJ_SCALE")) scale = static_cast<float>(std::atof(env));
  pjtest::PlayOutcome out = pjtest::PlaySteadily(h, Levels()[number - 1], scale);
  EXPECT_FALSE(h.LogContains("Parking jam levels:"));
  if (savedCoins) {
    game::SaveData::Instance = std::make_shared<game::SaveData>();
    game::KVR_SaveLoad::LoadProgress();
    *savedCoins = game::SaveData::Instance->Coins;
  }
  return out;
}

TEST(PlayThrough, ASteadyPlayerEmptiesEveryShippedLevelAndIsPaid) {
  ASSERT_GE(Levels().size(), 120u);
  for (const auto& level : Levels()) {
    int cars = 0, saved = 0;
    LotRect lot;
    // Twice the speed: a car on the road out still moves far less than its length in a
    // frame, so it passes through every trigger it would at the game's own pace.
    pjtest::PlayOutcome out = Play(level.number, 1, 2, &cars, &saved, &lot);
    // The car park fills most of the portrait screen's width, whole and clear of the level
    // bar at the top (120 px) and the banner at the bottom (100 px).
    EXPECT_GE(lot.right - lot.left, 0.57f * 720) << level.name;
    EXPECT_GE(lot.left, 0) << level.name;
    EXPECT_LE(lot.right, 720) << level.name;
    EXPECT_GE(lot.bottom, 100) << level.name;
    EXPECT_LE(lot.top, 1280 - 120) << level.name;
    EXPECT_TRUE(out.completed) << level.name << ": " << out.note;
    EXPECT_FALSE(out.pedestrianOutOfView) << level.name << ": " << out.note;
    EXPECT_EQ(saved, cars * 50) << level.name;  // the reward is in the save file, not only in memory
  }
}

TEST(PedestrianLevels, ASteadyPlayerWinsOnEverySeedTried) {
  const char* env = std::getenv("PJ_SEEDS");
  const int seeds = env ? std::atoi(env) : 3;
  int levels = 0;
  for (const auto& level : Levels()) {
    if (!level.granny) continue;
    ++levels;
    int won = 0;
    std::string notes;
    for (int s = 0; s < seeds; ++s) {
      // At the game's own pace: her gaps are what a player gets.
      pjtest::PlayOutcome out = Play(level.number, 100u + static_cast<unsigned>(s), 1);
      EXPECT_FALSE(out.pedestrianOutOfView) << level.name << ": " << out.note;
      if (out.completed) ++won;
      else notes += " seed " + std::to_string(100 + s) + ": " + out.note + ";";
    }
    std::printf("%s: won on %d of %d seeds\n", level.name.c_str(), won, seeds);
    // At most one seed in twenty may be lost: with a few seeds tried, none may be.
    EXPECT_GE(won * 20, seeds * 19) << level.name << ":" << notes;
  }
  EXPECT_GE(levels, 10);
}

/// A level's shipped script without its check of the balance (which assumes a fresh
/// start); empty when the level has none.
std::string ScriptStepsOf(int level) {
  auto text = eng::File::ReadAllText(pjtest::LevelScriptPath(level));
  std::string steps;
  size_t start = 0;
  while (text && start < text->size()) {
    size_t nl = text->find('\n', start);
    std::string line = text->substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (line.rfind("expect value SaveData.Coins", 0) != 0) steps += line + "\n";
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return steps;
}

// A player goes from level to level with NEXT, all in one run and one scene load after
// the other: nothing of a level may outlive it and trouble the next one. Levels with a
// shipped script play it (its timing was made on a fresh start), the others are played
// steadily. PJ_NO_RESEED=1 shows what outlived a level: the random numbers drawn before
// moved the pedestrian's walk.
TEST(PlayThrough, EveryLevelInARowThroughNext) {
  eng::HarnessOptions options = pjtest::ModeOptions(1);
  options.reseedEachScene = std::getenv("PJ_NO_RESEED") == nullptr;
  eng::Harness h(options);
  game::SaveData& save = pjtest::FreshRecord(1);
  save.ModesNum = 7;
  std::string error;
  ASSERT_TRUE(pjtest::LoadMode(h, &error)) << error;
  int scripted = 0;
  for (const auto& level : Levels()) {
    SCOPED_TRACE(level.name);
    ASSERT_TRUE(game::ParkingJamLevel::instance);
    ASSERT_EQ(save.ParkingJamLevels, level.number);
    const int cars = game::ParkingJamLevel::instance->totalVehicles;
    const int coins = save.Coins;
    if (std::string steps = ScriptStepsOf(level.number); !steps.empty()) {
      ++scripted;
      eng::ScriptResult r = eng::ScriptRunner(h).Run(steps, pjtest::LevelScriptPath(level.number));
      ASSERT_TRUE(r.ok) << r.message;
    } else {
      h.RunSeconds(0.6);
      pjtest::PlayOutcome out = pjtest::PlaySteadily(h, level);
      ASSERT_TRUE(out.completed) << out.note;
    }
    EXPECT_EQ(game::ParkingJamLevel::instance->vehiclesParked, cars);
    EXPECT_EQ(save.Coins, coins + cars * 50);
    if (level.number == static_cast<int>(Levels().size())) break;
    eng::ScriptResult r = eng::ScriptRunner(h).Run("press SwipeManager.NextLevel\nframes 2\n", "next");
    ASSERT_TRUE(r.ok) << r.message;
  }
  EXPECT_GT(scripted, 0);
  EXPECT_FALSE(h.LogContains("Parking jam levels:"));
}

}  // namespace
