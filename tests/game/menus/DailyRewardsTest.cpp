// The daily-rewards panel on a clock of the test's own: availability after 24 hours, the
// countdown, the cards, the claims and what the record keeps of them.
#include "game/menus/KVR_DailyRewards.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/CoinsCounter.h"
#include "tests/game/menus/MetaFixture.h"

namespace game::test {
namespace {

// Opens the daily-rewards panel on a settable clock and checks what can be claimed, what is shown
// and what is saved. Card and Scene build the JSON for a four-day panel, and the fixture loads it
// and supplies the time. A test sets the clock, prepares the record's claim time and day list
// where it needs them, and opens the panel, which works out the day and the countdown from both.
// Claims change the shared record, so a later opening in the same test starts from what the
// earlier ones left.
std::string Card(int i) {
  return R"({"name": "Card)" + std::to_string(i) + R"(", "components": [{"type": "Image"}], "children": [
      {"name": "Text Day", "components": [{"type": "Text"}]},
      {"name": "Image Reward", "components": [{"type": "Image"}]},
      {"name": "Text Reward", "components": [{"type": "Text", "text": "as set up"}]}]})";
}

/// Days: COINS 100.7, REMOVE_ADS, UNLOCK_ALL_Cars, PLAYER (index `playerIndex`).
std::string Scene(bool debug, int playerIndex = 2) {
  // The cards, the debug flag and the vehicle index are spliced in as raw JSON text. The panel
  // starts inactive, so a test that finds it active knows the component opened it.
  return R"({"objects": [
  {"name": "Balance", "components": [{"type": "Text"}]},
  {"name": "Counter", "components": [{"type": "CoinsCounter", "rate": 0.01, "rewradMoneyText": ["Balance"]}]},
  {"name": "Panel", "active": false, "children": [)" + Card(0) + "," + Card(1) + "," + Card(2) + "," + Card(3) + R"(,
    {"name": "Due", "components": [{"type": "Text"}]},
    {"name": "Claim", "components": [{"type": "Button"}]}]},
  {"name": "Collect", "active": false, "children": [
    {"name": "Image Reward", "components": [{"type": "Image"}]},
    {"name": "Text Info", "components": [{"type": "Text", "text": "as set up"}]}]},
  {"name": "Debug", "active": false},
  {"name": "Rewards", "components": [{"type": "KVR_DailyRewards", "isDebug": )" + (debug ? "true" : "false") + R"(,
    "claimedColor": "menus/Claimed", "unclaimedAvailableColor": "menus/Available",
    "debugPanel": "Debug", "dailyRewardsPanel": "Panel", "rewardCollectPanel": "Collect",
    "timeDueText": "Panel/Due", "claimBtn": "Panel/Claim", "CoinText": "Balance", "rewards": [
      {"day": "Day 1", "rewardName": "COINS", "rewardImage": "menus/Coins", "rewardType": "COINS", "rewardAmount": 100.7, "rewardUiObject": "Panel/Card0"},
      {"day": "Day 2", "rewardName": "NO ADS", "rewardImage": "menus/NoAds", "rewardType": "REMOVE_ADS", "rewardUiObject": "Panel/Card1"},
      {"day": "Day 3", "rewardName": "UNLOCKED ALL ROBOTS", "rewardImage": "menus/All", "rewardType": "UNLOCK_ALL_Cars", "rewardUiObject": "Panel/Card2"},
      {"day": "Day 4", "rewardName": "PICKUP", "rewardImage": "menus/Pickup", "rewardType": "PLAYER", "playerIndexToUnlock": )" +
         std::to_string(playerIndex) + R"(, "rewardUiObject": "Panel/Card3"}]}]}
]})";
}

// Replaces the game's local clock for the length of a test. The time runs on from the value last
// set, so countdowns move as the harness steps its frames.
class DailyRewardsTest : public MetaTest {
 protected:
  DailyRewardsTest() {
    // Adds the real time passed since the last setting, cut to whole seconds: 0.9 s after a
    // setting the clock still gives the set time.
    LocalDateTime::SetClock([this] {
      return clock.AddSeconds(static_cast<int64_t>(eng::Time::realtimeSinceStartup() - clockSetAt));
    });
  }
  // The clock function holds a pointer to this fixture, so it has to be taken out before the
  // fixture is gone.
  ~DailyRewardsTest() override { LocalDateTime::SetClock(nullptr); }
  // The text must parse, since the result is used unchecked. Both fields are set together, because
  // the running time is measured from clockSetAt.
  void SetClock(const char* text) {
    clock = *LocalDateTime::Parse(text);
    clockSetAt = eng::Time::realtimeSinceStartup();
  }
  // Clears the log first, so that log checks after an opening see its messages and not those of an
  // earlier one.
  KVR_DailyRewards* Open(bool debug = false, int playerIndex = 2) {
    h.ClearLog();
    LoadJson("Rewards" + std::to_string(++opened), Scene(debug, playerIndex));  // a scene name per set-up
    h.Step(1);
    return h.Find("Rewards")->GetComponent<KVR_DailyRewards>();
  }
  eng::Button* ClaimButton() { return h.Find("Panel/Claim")->GetComponent<eng::Button>(); }
  std::string Due() { return TextOf("Panel/Due")->text; }

  LocalDateTime clock;
  double clockSetAt = 0;
  int opened = 0;
};

// The year-one date and the empty text both stand for a player who has never claimed, and both
// must offer the reward at once.
TEST_F(DailyRewardsTest, ANewPlayerClaimsAtOnceAndTheCoinsAreCountedUp) {
  SetClock("2026-05-01T10:00:00");
  for (const char* stored : {"0001-01-01T00:00:00", ""}) {
    Record().dailyRewardsData = std::make_shared<KVR_DailyRewardsSaveableData>();
    Record().dailyRewardsData->lastRewardClaimTime = stored;
    Open();
    EXPECT_EQ(Due(), "CLAIM YOUR REWARD!") << stored;
    EXPECT_TRUE(ClaimButton()->interactable);
    EXPECT_TRUE(Active("Panel"));
    EXPECT_TRUE(h.LogContains("  --- isRewardAvailable = True"));
  }
  Record().Coins = 50;
  auto* panel = h.Find("Rewards")->GetComponent<KVR_DailyRewards>();
  panel->ClaimReward();
  // The fraction is dropped from the coins paid, while the message below still shows the amount as
  // it was set up.
  EXPECT_EQ(Record().Coins, 150);  // 100.7 grants 100
  EXPECT_FALSE(ClaimButton()->interactable);
  EXPECT_TRUE(Active("Collect"));
  EXPECT_EQ(TextOf("Collect/Text Info")->text, "You've Got 100.7 COINS");
  EXPECT_EQ(h.Find("Collect/Image Reward")->GetComponent<eng::Image>()->sprite, "menus/Coins");
  CoinsCounter* counter = CoinsCounter::instance.Get();
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return counter->addCointList.empty(); }));
  EXPECT_EQ(counter->tempMoney, 100);

  SaveData saved = Reloaded();
  EXPECT_EQ(saved.Coins, 150);
  ASSERT_TRUE(saved.dailyRewardsData);
  // Compared down to the minute, because the clock runs on and the seconds may differ.
  EXPECT_EQ(saved.dailyRewardsData->lastRewardClaimTime.substr(0, 16), "2026-05-01T10:00");
  ASSERT_EQ(saved.dailyRewardsData->rewards.size(), 4u);
  // Day 1 is marked as claimed and day 2 stays open: one claim settles one day.
  EXPECT_EQ(saved.dailyRewardsData->rewards[0], (KVR_DailyRewardSaveableAttributes{"Day 1", true}));
  EXPECT_EQ(saved.dailyRewardsData->rewards[1], (KVR_DailyRewardSaveableAttributes{"Day 2", false}));
}

TEST_F(DailyRewardsTest, TheNextRewardComesTwentyFourHoursAfterTheClaimWithACountdownUntilThen) {
  SetClock("2026-05-01T10:00:00");
  Open()->ClaimReward();
  // Puts the claim on the exact hour, so that the limits below do not depend on how long the first
  // opening took.
  Record().dailyRewardsData->lastRewardClaimTime = "2026-05-01T10:00:00";

  SetClock("2026-05-01T11:00:00");
  Open();
  EXPECT_FALSE(ClaimButton()->interactable);
  // One hour after the claim 23 hours remain; the first text is already a second below that, and
  // it loses one more per second.
  EXPECT_EQ(Due(), "COME BACK IN 22:59:59 FOR YOUR NEXT REWARD");
  h.RunSeconds(1.0);
  EXPECT_EQ(Due(), "COME BACK IN 22:59:58 FOR YOUR NEXT REWARD");
  // Cards: the claimed day and the next one to claim, with their texts.
  auto sprite = [&](const char* card) { return h.Find(card)->GetComponent<eng::Image>()->sprite; };
  EXPECT_EQ(sprite("Panel/Card0"), "menus/Claimed");
  // The next day is drawn as available although its claim button is still off, so the picture does
  // not tell whether the wait is over.
  EXPECT_EQ(sprite("Panel/Card1"), "menus/Available");
  EXPECT_EQ(TextOf("Panel/Card0/Text Day")->text, "DAY 1");
  EXPECT_EQ(TextOf("Panel/Card3/Text Day")->text, "DAY 4");
  EXPECT_EQ(TextOf("Panel/Card0/Text Reward")->text, "100.7 COINS");
  // The text for this day and for day 3 comes from the reward type, not from the reward name,
  // which is NO ADS here. The vehicle day does show its name.
  EXPECT_EQ(TextOf("Panel/Card1/Text Reward")->text, "REMOVE ADS");
  EXPECT_EQ(TextOf("Panel/Card2/Text Reward")->text, "UNLOCK ALL ROBOTS");
  EXPECT_EQ(TextOf("Panel/Card3/Text Reward")->text, "PICKUP");
  EXPECT_EQ(h.Find("Panel/Card3/Image Reward")->GetComponent<eng::Image>()->sprite, "menus/Pickup");

  SetClock("2026-05-02T09:59:00");
  Open();
  EXPECT_FALSE(ClaimButton()->interactable);
  // At 23 hours and 59 minutes no whole day has passed. The next opening, at exactly 24 hours, is
  // enough.
  EXPECT_TRUE(h.LogContains("DAYS PASSED ==== 0  --- isRewardAvailable = False"));
  SetClock("2026-05-02T10:00:00");
  auto* panel = Open();
  EXPECT_TRUE(ClaimButton()->interactable);
  EXPECT_EQ(Due(), "CLAIM YOUR REWARD!");
  // The day is an index from zero, so 1 is Day 2, whose reward removes the ads.
  EXPECT_EQ(panel->currentRewardDay, 1);
  panel->ClaimReward();
  EXPECT_TRUE(Reloaded().RemoveAds);
}

// The debug clock starts at 10:00:00 and the claim is stored as 10:00:30. One day forward gives
// 23:59:30, which is too short; two days are enough. Had the claim stored the debug time, the
// first advance would already have made a full day.
TEST_F(DailyRewardsTest, DebugDaysMeasureFromTheDebugClockWhileClaimsStoreTheRealOne) {
  SetClock("2026-05-01T10:00:00");
  auto* panel = Open(true);
  EXPECT_TRUE(Active("Debug"));
  SetClock("2026-05-01T10:00:30");  // the claim comes half a minute after the panel opened
  panel->ClaimReward();
  panel->ShowDailyRewardsPanel(false);
  EXPECT_FALSE(ClaimButton()->interactable);
  panel->AdvanceOneDay();  // the debug clock started before the claim: a little less than a day
  EXPECT_FALSE(ClaimButton()->interactable);
  panel->AdvanceOneDay();
  EXPECT_TRUE(ClaimButton()->interactable);
  EXPECT_EQ(Record().dailyRewardsData->lastRewardClaimTime.substr(0, 16), "2026-05-01T10:00");
}

// The stored claim lies a month ahead of the clock and the saved list has one day more than the
// panel. Both are logged, the claim stays closed, and the first unclaimed day, index 3, is still
// found.
TEST_F(DailyRewardsTest, AClockSetBackOrAListOfAnotherLengthLosesNothing) {
  SetClock("2026-05-01T10:00:00");
  Record().dailyRewardsData = std::make_shared<KVR_DailyRewardsSaveableData>();
  Record().dailyRewardsData->lastRewardClaimTime = "2026-06-01T10:00:00";
  Record().dailyRewardsData->rewards = {{"Day 1", true}, {"Day 2", true}, {"Day 3", true}, {"Day 4", false},
                                        {"Day 5", true}};
  auto* panel = Open();
  EXPECT_FALSE(ClaimButton()->interactable);
  EXPECT_EQ(h.LogCount("lies after the clock's time"), 1);
  EXPECT_EQ(h.LogCount("Daily rewards: the saved list has 5 days and the panel 4"), 1);
  EXPECT_EQ(panel->currentRewardDay, 3);

  // A day later than the stored claim: day 4 (a vehicle index past the list) is claimed.
  SetClock("2026-06-02T10:00:00");
  panel = Open(false, 40);
  Record().Coins = 5;
  // The claim comes 24 hours after the stored time. Vehicle 40 does not exist, so nothing is
  // unlocked and the coins stay at 5, yet the day counts as claimed.
  panel->ClaimReward();
  EXPECT_EQ(h.LogCount("Unlock vehicle: no vehicle 40"), 1);
  SaveData saved = Reloaded();
  EXPECT_EQ(saved.Coins, 5);
  // The fifth saved day has no card in the panel, but saving must keep it.
  ASSERT_EQ(saved.dailyRewardsData->rewards.size(), 5u);
  for (const auto& d : saved.dailyRewardsData->rewards) EXPECT_TRUE(d.isClaimed) << d.name;

  // A shorter saved list: the days it lacks start unclaimed.
  Record().dailyRewardsData->rewards = {{"Day 1", true}};
  SetClock("2026-06-04T10:00:00");
  panel = Open(false, 1);
  // With only Day 1 saved, the first day missing from the list is the one to claim.
  EXPECT_EQ(panel->currentRewardDay, 1);
  EXPECT_EQ(h.LogCount("the saved list has 1 days and the panel 4"), 1);
}

// Starts with no vehicles in the record at all. The claim has to create the list up to index 2 at
// least, unlock that entry and leave its neighbour locked.
TEST_F(DailyRewardsTest, AVehicleDayUnlocksItsVehicleEvenBeforeTheSelectionScreenWroteTheList) {
  SetClock("2026-05-01T10:00:00");
  Record().dailyRewardsData = std::make_shared<KVR_DailyRewardsSaveableData>();
  // Three claimed days bring the panel straight to the vehicle day.
  Record().dailyRewardsData->rewards = {{"Day 1", true}, {"Day 2", true}, {"Day 3", true}, {"Day 4", false}};
  ASSERT_TRUE(Record().players.empty());
  Open()->ClaimReward();
  SaveData saved = Reloaded();
  ASSERT_GE(saved.players.size(), 3u);
  EXPECT_EQ(saved.players[2], (PlayerSaveableAttributes{"Pickup", false}));
  EXPECT_TRUE(saved.players[1].Locked);
  EXPECT_EQ(TextOf("Collect/Text Info")->text, "You've Unlocked PICKUP");
}

}  // namespace
}  // namespace game::test
