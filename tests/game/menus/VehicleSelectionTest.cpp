// The vehicle-selection screen on its real scene with the shipped catalogue: the saved list
// seeded, read back and merged by name, coin and progress vehicles, buying, the arrows and
// the vehicle handed on to the driving level.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/menus/KVR_PlayerSelection.h"
#include "game/menus/VehicleCatalogue.h"

namespace {

class VehicleSelection : public menustest::MenusTest {
 protected:
  game::SaveData& Open(const std::function<void(game::SaveData&)>& set = {}) {
    game::RunStartUpStep();
    if (set) set(*game::SaveData::Instance);
    game::KVR_SaveLoad::SaveProgress();
    Load("PlayerSelection");
    h->Step(1);
    return *game::SaveData::Instance;
  }
  game::KVR_PlayerSelection& Screen() { return *eng::GameObject::FindObjectOfType<game::KVR_PlayerSelection>(); }
  /// The record as the next launch reads it from the file.
  game::SaveData Saved() {
    auto keep = game::SaveData::Instance;
    game::SaveData::Instance = std::make_shared<game::SaveData>();
    game::KVR_SaveLoad::LoadProgress();
    game::SaveData saved = *game::SaveData::Instance;
    game::SaveData::Instance = keep;
    return saved;
  }
  void ShowVehicle(int index) {
    while (Screen().current < index) Run("press KVR_PlayerSelection.Next\n");
  }
};

TEST_F(VehicleSelection, TheFirstVisitWritesTheListFromTheCatalogue) {
  std::vector<game::VehicleEntry> catalogue;
  std::string error;
  ASSERT_TRUE(game::VehicleCatalogue::Load(game::VehicleCatalogue::kRoadVehicles, catalogue, error)) << error;
  ASSERT_GE(catalogue.size(), 6u);
  Open();
  auto saved = Saved().players;
  ASSERT_EQ(saved.size(), catalogue.size());
  for (size_t i = 0; i < catalogue.size(); ++i) {
    EXPECT_EQ(saved[i].Name, catalogue[i].Name);
    EXPECT_EQ(saved[i].Locked, catalogue[i].Locked);
  }
  EXPECT_EQ(game::VehicleCatalogue::RoadVehicleNames().front(), catalogue.front().Name);
  // The first vehicle is open; the second is a coin vehicle showing its price.
  Run("expect active @Canvas/Play\nexpect inactive @Canvas/Buy\n"
      "expect text @Canvas/InfoCard/Name \"City Hatch\"\n"
      "press KVR_PlayerSelection.Next\nexpect active @Canvas/Buy\nexpect text @Canvas/Buy/Price \"500\"\n"
      "expect inactive @Canvas/Play\nexpect active @Canvas/Locked\n");
  EXPECT_NEAR(Screen().Selection_UI.Speed_Bar->fillAmount(), 170.0f / 360.0f, 1e-5);
  EXPECT_TRUE(Screen().Players[1].PlayerObject->activeSelf());
  EXPECT_FALSE(Screen().Players[0].PlayerObject->activeSelf());
}

TEST_F(VehicleSelection, AProgressVehicleOpensAtItsRequiredLevel) {
  for (int level : {1, 2, 3}) {
    Relaunch();
    Open([&](game::SaveData& s) { s.VehicleLevel = level; });
    ShowVehicle(2);
    const game::PlayerAttributes& p = Screen().Players[2];
    ASSERT_EQ(p.LevelRequired, 3);
    EXPECT_EQ(p.Locked, level < 3) << level;
    if (level < 3)
      Run("expect text @Canvas/InfoText \"" + p.Info + "\"\nexpect inactive @Canvas/Play\nexpect inactive @Canvas/Buy\n");
    else
      Run("expect text @Canvas/InfoText \"\"\nexpect active @Canvas/Play\nexpect inactive @Canvas/Locked\n");
  }
}

TEST_F(VehicleSelection, BuyingNeedsTheWholePrice) {
  Open([](game::SaveData& s) { s.Coins = 499; });
  ShowVehicle(1);
  Run("press KVR_PlayerSelection.BuyCurrentPlayerWithCashPrice\nexpect active @Canvas/NotEnoughCoins\n"
      "press MenuPanel.Close\nexpect inactive @Canvas/NotEnoughCoins\n");
  EXPECT_EQ(game::SaveData::Instance->Coins, 499);
  EXPECT_TRUE(Screen().Players[1].Locked);
  game::SaveData::Instance->Coins = 500;
  Run("press KVR_PlayerSelection.BuyCurrentPlayerWithCashPrice\nexpect inactive @Canvas/NotEnoughCoins\n"
      "expect active @Canvas/Play\nexpect inactive @Canvas/Buy\nexpect text @Canvas/TopBar/Coins/Amount \"0\"\n"
      "expect log \"Current player index: 1\"\n");
  game::SaveData saved = Saved();
  EXPECT_EQ(saved.Coins, 0);
  EXPECT_FALSE(saved.players.at(1).Locked);
  // The next visit reads the bought vehicle back.
  Relaunch();
  Open();
  EXPECT_FALSE(Screen().Players[1].Locked);
}

TEST_F(VehicleSelection, OnlyNextAtTheFirstAndOnlyPreviousAtTheLast) {
  Open();
  Run("expect inactive @Canvas/Previous\nexpect active @Canvas/Next\n");
  ShowVehicle(static_cast<int>(Screen().Players.size()) - 1);
  Run("expect active @Canvas/Previous\nexpect inactive @Canvas/Next\npress KVR_PlayerSelection.Previous\n"
      "expect active @Canvas/Next\n");
}

TEST_F(VehicleSelection, AShorterSavedListKeepsItsUnlocksByName) {
  Open([](game::SaveData& s) {
    s.players = {{"Sports Coupe", false}, {"City Hatch", false}};  // written before vehicles were added
  });
  auto& players = Screen().Players;
  ASSERT_EQ(players[3].Name, "Sports Coupe");
  EXPECT_FALSE(players[3].Locked);  // bought earlier, kept
  EXPECT_TRUE(players[1].Locked);   // new since: the catalogue's flag
  auto saved = Saved().players;
  ASSERT_EQ(saved.size(), players.size());
  EXPECT_EQ(saved[3].Name, "Sports Coupe");
  EXPECT_FALSE(saved[3].Locked);
  EXPECT_TRUE(saved[5].Locked);
}

TEST_F(VehicleSelection, ThePickedVehicleGoesOnToTheDrivingLevel) {
  Open([](game::SaveData& s) { s.VehicleLevel = 3; });
  ShowVehicle(2);
  Run("press KVR_PlayerSelection.PlayLevels\nexpect active @Canvas/LoadingScreen\nwait 1\nexpect scene GamePlay\n");
  EXPECT_EQ(game::GameManager::Instance().SelectedVehicle, "Pickup");
}

TEST_F(VehicleSelection, BackReturnsToTheLevelsAndTheKeyOnlyOnAndroid) {
  Open();
  Run("key Escape\nframes 1\nexpect scene PlayerSelection\n");
  eng::Application::SetPlatform(eng::RuntimePlatform::Android);
  Run("key Escape\nframes 1\nexpect scene LevelSelection\n");
}

}  // namespace
