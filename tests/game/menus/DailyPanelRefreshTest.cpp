// The main menu's daily-rewards panel as a player sees it: right after a claim it shows the
// countdown, the claimed day and the next one; after the settings' progress reset it offers
// day 1 again and its claim pays.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SaveData.h"

namespace {

class DailyPanelRefresh : public menustest::MenusTest {
 protected:
  std::string CardPicture(int day) {
    return h->Find("Canvas/DailyPanel/Card/Card" + std::to_string(day))->GetComponent<eng::Image>()->sprite;
  }
};

TEST_F(DailyPanelRefresh, AClaimShowsTheCountdownAtOnceAndAResetStartsTheDaysAgain) {
  Load("MainMenu");
  Run("frames 2\n"
      "press KVR_DailyRewards.ShowDailyRewardsPanel\nframes 1\n"
      "expect text @Canvas/DailyPanel/Card/Due \"CLAIM YOUR REWARD!\"\n"
      "press KVR_DailyRewards.ClaimReward\nframes 1\n"
      "tap @Canvas/DailyCollect/Card/Ok\nframes 1\n"
      "expect inactive @Canvas/DailyCollect\nexpect active @Canvas/DailyPanel\n"
      "expect not-interactable @Canvas/DailyPanel/Card/Claim\n");
  const std::string due = h->Find("Canvas/DailyPanel/Card/Due")->GetComponent<eng::Text>()->text;
  EXPECT_EQ(due.rfind("COME BACK IN 23:59:", 0), 0u) << due;
  EXPECT_EQ(CardPicture(1), "menus/CardCleared");
  EXPECT_EQ(CardPicture(2), "menus/CardCurrent");
  EXPECT_EQ(CardPicture(3), "menus/CardLocked");
  EXPECT_EQ(game::SaveData::Instance->Coins, 100);

  Run("tap @Canvas/DailyPanel/Card/Close\nframes 1\n"
      "press SettingsPanel.Open\nframes 1\npress SettingsPanel.AskReset\nframes 1\n"
      "press SettingsPanel.ConfirmReset\nframes 1\npress SettingsPanel.Close\nframes 1\n"
      "press KVR_DailyRewards.ShowDailyRewardsPanel\nframes 1\n"
      "expect text @Canvas/DailyPanel/Card/Due \"CLAIM YOUR REWARD!\"\n"
      "expect interactable @Canvas/DailyPanel/Card/Claim\n");
  EXPECT_EQ(CardPicture(1), "menus/CardCurrent");
  EXPECT_EQ(CardPicture(2), "menus/CardLocked");  // no longer drawn as the day to claim
  EXPECT_EQ(game::SaveData::Instance->Coins, 0);
  Run("press KVR_DailyRewards.ClaimReward\nframes 1\n");
  EXPECT_EQ(game::SaveData::Instance->Coins, 100);
  ASSERT_TRUE(game::SaveData::Instance->dailyRewardsData);
  ASSERT_FALSE(game::SaveData::Instance->dailyRewardsData->rewards.empty());
  EXPECT_TRUE(game::SaveData::Instance->dailyRewardsData->rewards[0].isClaimed);
  EXPECT_FALSE(game::SaveData::Instance->dailyRewardsData->rewards[1].isClaimed);
}

}  // namespace
