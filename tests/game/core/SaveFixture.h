// A headless run with a first screen that runs the start-up step, and helpers to look at
// and edit the save file between launches.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/RegisterEngine.h"
#include "game/RegisterGame.h"
#include "kits/RegisterKits.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/core/CurrentRecord.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/StartUp.h"

namespace game::test {

/// Stands for any screen that can be the first of a run.
class FirstScreen : public eng::Component {
 public:
  void Start() override { RunStartUpStep(); }
};

struct CoreTypes {
  CoreTypes() {
    eng::RegisterEngineTypes();
    kits::RegisterKitTypes();
    game::RegisterGameTypes();
    eng::RegisterComponent<FirstScreen>("FirstScreen");
    StartNewRun();
  }
};

class SaveFixture : public ::testing::Test, protected CoreTypes {
 protected:
  SaveFixture() {
    h.AddScene("Splash", [](eng::Scene& s) {
      eng::GameObject::CreateIn(&s, "Splash")->AddComponent<FirstScreen>();
      return true;
    });
  }

  /// A new launch of the game: nothing in memory, the first screen starts.
  void Launch() {
    StartNewRun();
    h.ClearLog();
    ASSERT_TRUE(h.LoadScene("Splash"));
    h.Step(1);
    ASSERT_TRUE(GameManager::Instance().Initialized);
    ASSERT_TRUE(SaveData::Instance);
  }

  std::string SavePath() const { return h.dataDir() + "/SavedGame.json"; }

  /// The file's text once every save asked for is on disk.
  static std::string Read(const std::string& path) {
    KVR_SaveLoad::FinishSaving();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  /// Writes over a file (after every save asked for is on disk, as between two launches).
  static void Write(const std::string& path, const std::string& text) {
    KVR_SaveLoad::FinishSaving();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  /// Index of the first captured line containing `text`, or -1.
  int LineOf(const std::string& text) const {
    for (size_t i = 0; i < h.log().size(); ++i)
      if (h.log()[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

  /// A record with something in every part, saved as the player's progress.
  void SaveSomeProgress() {
    SaveData& r = *SaveData::Instance;
    r.VehicleLevel = 4;
    r.PlaneLevel = 2;
    r.ParkingJamLevels = 5;
    r.ModesNum = 3;
    r.Mode2 = true;
    r.Coins = 150;
    r.players = {{"Jeep", false}, {"Öko-Käfer", true}};
    r.dailyRewardsData = std::make_shared<KVR_DailyRewardsSaveableData>();
    r.dailyRewardsData->rewards = {{"Day 1", true}, {"Day 2", false}};
    r.dailyRewardsData->lastRewardClaimTime = "2026-03-14T09:26:53";
    ASSERT_TRUE(KVR_SaveLoad::SaveProgress());
    ASSERT_TRUE(KVR_SaveLoad::FinishSaving());
  }

  eng::Harness h;
};

}  // namespace game::test
