// The parking-jam mode has one coin price on the mode selection: its card's coin button and
// its unlock panel both take 30000 coins, and neither opens the mode for a coin less.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"

namespace {

class ParkingJamPrice : public menustest::MenusTest {};

TEST_F(ParkingJamPrice, TheCardAndTheUnlockPanelAskTheSameCoins) {
  struct Path {
    const char* name;
    const char* press;
  } paths[] = {
      {"card", "press KVR_LevelSelection.ModeUnlockCoins 5\nframes 2\n"},
      {"panel", "press MenuPanel.Open\nframes 2\npress PurchasePanel.UnlockwithCoins\nframes 2\n"},
  };
  for (const Path& path : paths) {
    for (int coins : {29999, 30000}) {
      game::SaveData::Instance = std::make_shared<game::SaveData>();  // the mode still locked
      game::KVR_SaveLoad::SaveProgress();
      Load("LevelSelection");
      Run("frames 2\n");
      game::SaveData::Instance->Coins = coins;
      Run(path.press);
      const bool paid = coins == 30000;
      EXPECT_EQ(game::SaveData::Instance->Mode7, paid) << path.name << " with " << coins;
      EXPECT_EQ(game::SaveData::Instance->Coins, paid ? 0 : coins) << path.name << " with " << coins;
    }
  }
}

}  // namespace
