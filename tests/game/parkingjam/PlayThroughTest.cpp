// Every shipped level is played through the real scene by its script: the cars are swiped
// in a solving order, the complete panel comes up and the reward (50 coins a car) is saved.
#include <gtest/gtest.h>

#include "ModeFixture.h"
#include "engine/core/GameObject.h"
#include "engine/testing/ScriptRunner.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/parkingjam/LevelExpander.h"
#include "game/parkingjam/ParkingJamLevel.h"

namespace {

class PlayThrough : public ::testing::TestWithParam<int> {};

TEST_P(PlayThrough, ScriptEmptiesTheCarParkAndPaysTheReward) {
  const int level = GetParam();
  eng::Harness h(pjtest::ModeOptions());
  game::SaveData& save = pjtest::FreshRecord(level);
  save.ModesNum = 7;  // the bought mode: no trial panel on level 3
  std::string error;
  ASSERT_TRUE(pjtest::LoadMode(h, &error)) << error;  // the script waits for the fade itself
  ASSERT_TRUE(game::ParkingJamLevel::instance);
  const int cars = game::ParkingJamLevel::instance->totalVehicles;

  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(pjtest::LevelScriptPath(level));
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(game::ParkingJamLevel::instance->vehiclesParked, cars);
  EXPECT_EQ(save.Coins, cars * 50);
  // The reward is in the save file, not only in memory.
  game::SaveData::Instance = std::make_shared<game::SaveData>();
  game::KVR_SaveLoad::LoadProgress();
  EXPECT_EQ(game::SaveData::Instance->Coins, cars * 50);
  EXPECT_FALSE(h.LogContains("Parking jam levels:"));
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlayThrough, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
