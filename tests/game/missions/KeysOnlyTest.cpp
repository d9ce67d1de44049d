// The driving levels played as a person plays them: the scripts of
// assets/scripts/missions/keys/ hold and release keys (no autopilot) and end on the level's
// complete panel, on five seeds with every key press and release moved by up to 0.15 s, so no
// script passes on one exact frame. A ground vehicle keeps to its level's paving all the way
// (half a body's width over the edge is still the verge), and a timed level is finished with
// at least 15% of its time left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "engine/core/Application.h"
#include "engine/testing/ScriptRunner.h"
#include "game/core/GameManager.h"
#include "game/missions/KVR_GameController.h"
#include "kits/vehicles/Autopilot.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace missiontest {
namespace {

struct KeysLevel {
  const char* script;  // assets/scripts/missions/keys/NAME.script, also the level's prefab
  int mode, level;
  const char* name;  // of the test case
  const char* scene;
  std::vector<std::string> paving;  // materials a ground vehicle keeps to; none: not checked
};

const std::vector<KeysLevel>& Levels() {
  static const std::vector<KeysLevel> levels = {
      {"Vehicles01", 1, 1, "RoadVehicles01", "GamePlay", {"Asphalt"}},
      {"Vehicles01", 6, 1, "Army01", "GamePlay", {"Asphalt"}},
      {"Vehicles02", 1, 2, "RoadVehicles02", "GamePlay", {"Asphalt"}},
      {"Vehicles02", 6, 2, "Army02", "GamePlay", {"Asphalt"}},
      {"Vehicles03", 1, 3, "RoadVehicles03", "GamePlay", {"Asphalt", "Verge"}},
      {"Vehicles03", 6, 3, "Army03", "GamePlay", {"Asphalt", "Verge"}},
      {"Formula01", 5, 1, "Formula01", "GamePlay", {"Asphalt", "Runoff"}},
      {"Formula02", 5, 2, "Formula02", "GamePlay", {"Asphalt", "Runoff"}},
      {"Formula03", 5, 3, "Formula03", "GamePlay", {"Asphalt", "Runoff"}},
      {"Animal01", 2, 1, "Animal01", "GamePlay", {"Dirt", "Planks"}},
      {"Animal02", 2, 2, "Animal02", "GamePlay", {"Dirt", "Planks"}},
      {"Animal03", 2, 3, "Animal03", "GamePlay", {"Dirt", "Planks"}},
      {"Animal05", 2, 5, "Animal05", "GamePlay", {"Dirt", "Planks"}},
      {"Plane01", 3, 1, "Plane01", "GamePlay", {}},
      {"Plane02", 3, 2, "Plane02", "GamePlay", {}},
      {"Plane03", 3, 3, "Plane03", "GamePlay", {}},
      {"Parking01", 4, 1, "Parking01", "ParkingMode", {"Lot"}},
      {"Parking02", 4, 2, "Parking02", "ParkingMode", {"Lot"}},
      {"Parking03", 4, 3, "Parking03", "ParkingMode", {"Lot"}},
  };
  return levels;
}

struct KeysCase {
  size_t level;  // index into Levels()
  unsigned seed;
};

constexpr float kJitter = 0.15f;

class KeysOnly : public GameScenes, public ::testing::WithParamInterface<KeysCase> {
 protected:
  KeysOnly() : GameScenes(GetParam().seed) {}
};

TEST_P(KeysOnly, TheKeysAloneFinishTheLevelWithAPersonsTiming) {
  const KeysLevel& c = Levels()[GetParam().level];
  RecordOpen(c.mode, c.level);
  ASSERT_TRUE(h.LoadScene(c.scene));
  h.Step(1);
  game::KVR_GameController* kvr = game::KVR_GameController::instance.Get();
  ASSERT_TRUE(kvr && kvr->CurrentLevelData());
  eng::GameObject* level = kvr->CurrentLevelData()->LevelObject.Get();
  ASSERT_TRUE(level);
  std::optional<Paving> ground;
  if (!c.paving.empty()) ground.emplace(*level, c.paving);
  // KEYS_TRACE=N prints the vehicle's track every N frames (1: every quarter second).
  const int traceEvery = std::getenv("KEYS_TRACE") ? std::max(1, std::atoi(std::getenv("KEYS_TRACE"))) : 0;
  const bool trace = traceEvery > 0;
  std::optional<std::string> off;
  int frames = 0;
  const int hook = h.engine().AddHook(eng::FramePhase::AfterUpdate, [&] {
    ++frames;
    kits::DrivableVehicle* v = kits::Autopilot::PlayerVehicle();
    if (!v || kvr->levelOver()) return;
    EXPECT_FALSE(v->hasDriver()) << "nothing but the keys drives it";
    const eng::Vec3 p = v->DriveTransform().position();
    if (trace && frames % (traceEvery == 1 ? 15 : traceEvery) == 0)
      std::cout << frames / 60.0f << " s: (" << p.x << ", " << p.y << ", " << p.z << ") heading "
                << std::atan2(v->DriveTransform().forward().x, v->DriveTransform().forward().z) * 57.3f << " speed "
                << v->ForwardSpeed() << " hits left " << game::GameManager::Instance().Chance << "\n";
    if (ground && !off && v->vehicleKind() != kits::VehicleKind::Aeroplane && !ground->Under(p, 1.0f))
      off = "left the way at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") after " +
            std::to_string(frames / 60.0f) + " s";
  });
  eng::ScriptOptions options;
  options.keyJitter = std::getenv("KEYS_JITTER") ? static_cast<float>(std::atof(std::getenv("KEYS_JITTER"))) : kJitter;
  const std::string path = eng::Application::assetsPath() + "/scripts/missions/keys/" + c.script + ".script";
  eng::ScriptResult r = eng::ScriptRunner(h, options).RunFile(path);
  h.engine().RemoveHook(hook);
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_FALSE(off) << off.value_or("");
  EXPECT_NE(game::GameManager::Instance().GameStatus, "Loose");
  EXPECT_TRUE(kvr->levelOver());
  const game::Level_Data& entry = *kvr->CurrentLevelData();
  if (entry.isTimeBased) {
    const float limit = static_cast<float>(entry.Minutes * 60 + entry.Seconds);
    EXPECT_LE(kvr->LevelSeconds(), 0.85f * limit) << "finished with under 15% of the time left";
  }
}

std::vector<KeysCase> AllCases() {
  std::vector<KeysCase> out;
  for (size_t i = 0; i < Levels().size(); ++i)
    for (unsigned seed : {1u, 7u, 42u, 1234u, 90210u}) out.push_back({i, seed});
  return out;
}

INSTANTIATE_TEST_SUITE_P(FiveSeeds, KeysOnly, ::testing::ValuesIn(AllCases()), [](const auto& info) {
  return std::string(Levels()[info.param.level].name) + "Seed" + std::to_string(info.param.seed);
});

}  // namespace
}  // namespace missiontest
