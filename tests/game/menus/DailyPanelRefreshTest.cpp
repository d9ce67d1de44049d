// The main menu's daily-rewards panel as a player sees it: right after a claim it shows the
// countdown, the claimed day and the next one; after the settings' progress reset it offers
// day 1 again and its claim pays. The days as one table over what the save file holds and
// the clock's time; a countdown that runs out while the panel is open.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/LocalDateTime.h"
#include "game/core/SaveData.h"

namespace {

class DailyPanelRefresh : public menustest::MenusTest {
 protected:
  void TearDown() override {
    game::LocalDateTime::SetClock(nullptr);
    MenusTest::TearDown();
  }
  std::string CardPicture(int day) {
    return h->Find("Canvas/DailyPanel/Card/Card" + std::to_string(day))->GetComponent<eng::Image>()->sprite;
  }
  std::string Due() { return h->Find("Canvas/DailyPanel/Card/Due")->GetComponent<eng::Text>()->text; }
  bool ClaimOpen() { return h->Find("Canvas/DailyPanel/Card/Claim")->GetComponent<eng::Button>()->interactable; }
  /// The device clock reads `text` now and runs on with the harness' real time.
  void SetClock(const std::string& text) {
    auto start = game::LocalDateTime::Parse(text);
    ASSERT_TRUE(start) << text;
    const double at = eng::Time::realtimeSinceStartup();
    game::LocalDateTime::SetClock(
        [s = *start, at] { return s.AddSeconds(static_cast<int64_t>(eng::Time::realtimeSinceStartup() - at)); });
  }
  /// A launch on a save file whose first `claimed` days are claimed, the last at `lastClaim`,
  /// with the clock at `now`; the main menu's panel opened.
  void OpenOn(const std::string& lastClaim, int claimed, const std::string& now) {
    Load("MainMenu");
    Run("frames 2\n");
    auto data = std::make_shared<game::KVR_DailyRewardsSaveableData>();
    for (int d = 1; d <= 7; ++d) data->rewards.push_back({"Day " + std::to_string(d), d <= claimed});
    data->lastRewardClaimTime = lastClaim;
    game::SaveData::Instance->dailyRewardsData = data;
    ASSERT_TRUE(game::KVR_SaveLoad::SaveProgress());
    Relaunch();
    SetClock(now);
    Load("MainMenu");
    Run("frames 2\npress KVR_DailyRewards.ShowDailyRewardsPanel\nframes 1\n");
  }
  std::vector<bool> SavedClaims() {
    std::vector<bool> out;
    for (const auto& d : game::SaveData::Instance->dailyRewardsData->rewards) out.push_back(d.isClaimed);
    return out;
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
  EXPECT_EQ(Due().rfind("COME BACK IN 23:59:", 0), 0u) << Due();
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

// (stored claim time, days claimed, clock) -> (claimable, text, highlighted card, day a claim grants)
TEST_F(DailyPanelRefresh, WhatTheSavedDaysAndTheClockGive) {
  const std::string now = "2026-05-01T10:00:00";
  const std::string wait = "COME BACK IN ";
  struct Row {
    const char* what;
    std::string lastClaim;
    int claimed;
    bool claimable;
    std::string text;
    int highlighted;  // the card drawn as the day to claim, 0 for none
  };
  const Row rows[] = {
      {"a new player", "0001-01-01T00:00:00", 0, true, "CLAIM YOUR REWARD!", 1},
      {"no claim time", "", 0, true, "CLAIM YOUR REWARD!", 1},
      {"an unreadable claim time", "yesterday", 2, true, "CLAIM YOUR REWARD!", 3},
      {"an hour after a claim", "2026-05-01T09:00:00", 1, false, wait + "22:59:59 FOR YOUR NEXT REWARD", 2},
      {"a second short of a day", "2026-04-30T10:00:01", 2, false, wait + "0:0:0 FOR YOUR NEXT REWARD", 3},
      {"a day after", "2026-04-30T10:00:00", 3, true, "CLAIM YOUR REWARD!", 4},
      {"ten days after: one day on", "2026-04-21T10:00:00", 3, true, "CLAIM YOUR REWARD!", 4},
      {"the last day due", "2026-04-30T10:00:00", 6, true, "CLAIM YOUR REWARD!", 7},
      // The clock set back: the claim counts as made now, one day to wait and no more.
      {"a claim an hour ahead", "2026-05-01T11:00:00", 1, false, wait + "23:59:59 FOR YOUR NEXT REWARD", 2},
      {"a claim two days ahead", "2026-05-03T10:00:00", 4, false, wait + "23:59:59 FOR YOUR NEXT REWARD", 5},
      // After the seventh day a new week starts from day 1.
      {"a week done, a day after", "2026-04-30T10:00:00", 7, true, "CLAIM YOUR REWARD!", 1},
      {"a week done, an hour after", "2026-05-01T09:00:00", 7, false, wait + "22:59:59 FOR YOUR NEXT REWARD", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    OpenOn(row.lastClaim, row.claimed, now);
    EXPECT_EQ(ClaimOpen(), row.claimable);
    EXPECT_EQ(Due(), row.text);
    for (int card = 1; card <= 7; ++card)
      EXPECT_EQ(CardPicture(card) == "menus/CardCurrent", card == row.highlighted) << "card " << card;
    if (auto stored = game::LocalDateTime::Parse(row.lastClaim); stored && *stored > *game::LocalDateTime::Parse(now)) {
      EXPECT_EQ(game::SaveData::Instance->dailyRewardsData->lastRewardClaimTime, now) << "kept as made now";
    }
    if (!row.claimable) continue;
    const std::vector<bool> before = SavedClaims();
    Run("press KVR_DailyRewards.ClaimReward\nframes 1\n");
    const std::vector<bool> after = SavedClaims();
    ASSERT_EQ(after.size(), 7u);
    for (int day = 1; day <= 7; ++day) {
      // The claim grants the highlighted day; on a new week the other days start unclaimed.
      const bool expected = day == row.highlighted || (row.claimed < 7 && before[static_cast<size_t>(day - 1)]);
      EXPECT_EQ(after[static_cast<size_t>(day - 1)], expected) << "day " << day;
    }
    EXPECT_EQ(game::SaveData::Instance->dailyRewardsData->lastRewardClaimTime, now);
  }
}

TEST_F(DailyPanelRefresh, TheCountdownRunningOutMakesTheRewardClaimableWhereThePlayerLooks) {
  OpenOn("2026-04-30T10:00:03", 1, "2026-05-01T10:00:00");
  EXPECT_EQ(Due(), "COME BACK IN 0:0:2 FOR YOUR NEXT REWARD");
  EXPECT_FALSE(ClaimOpen());
  Run("wait 3.1\n"
      "expect text @Canvas/DailyPanel/Card/Due \"CLAIM YOUR REWARD!\"\n"
      "expect interactable @Canvas/DailyPanel/Card/Claim\n");
  EXPECT_EQ(CardPicture(2), "menus/CardCurrent");
  Run("press KVR_DailyRewards.ClaimReward\nframes 1\n");
  EXPECT_EQ(SavedClaims()[1], true);
  EXPECT_EQ(game::SaveData::Instance->Coins, 250);  // day 2's coins
}

TEST_F(DailyPanelRefresh, AClockSetBackWaitsOneDayFromWhenItWasSeen) {
  OpenOn("2026-05-03T10:00:00", 1, "2026-05-01T10:00:00");
  EXPECT_FALSE(ClaimOpen());
  Relaunch();  // the next day, the clock still before the claim first stored
  SetClock("2026-05-02T10:00:00");
  Load("MainMenu");
  Run("frames 2\npress KVR_DailyRewards.ShowDailyRewardsPanel\nframes 1\n");
  EXPECT_TRUE(ClaimOpen());
  EXPECT_EQ(Due(), "CLAIM YOUR REWARD!");
}

}  // namespace
