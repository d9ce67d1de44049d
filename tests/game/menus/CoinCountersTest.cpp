// The balance display's count-up and the parking-jam unlock panel (coins and videos).
#include "game/menus/CoinsCounter.h"
#include "game/menus/PurchasePanel.h"
#include "engine/ui/Button.h"
#include "tests/game/menus/MetaFixture.h"

namespace game::test {
namespace {

// Drives the animated balance text and the mode-unlock panel in small scenes built from JSON. The
// counter tests put the new balance in the record first and then start the count, which steps up
// through the grant and ends on the record's coins. The panel tests press the coin or the video
// entry, raise the completion event by hand where a video is watched, and then look at the record,
// the messages and the ad calls. The videos still to watch are held by the GameManager, so a new
// run starts them over.
constexpr const char* kCounterScene = R"({"objects": [
  {"name": "Balance", "components": [{"type": "Text", "text": "0"}]},
  {"name": "Counter", "components": [{"type": "CoinsCounter", "rate": 0.05, "rewradMoneyText": ["Balance"]}]}
]})";

using CoinsCounterTest = MetaTest;

// The step is the grant divided by thirty in whole numbers. 100 gives 3, so the texts run from 3
// to 90 and then jump to 1150; 20 gives 0, so the text stays at 0 until 1070 appears.
TEST_F(CoinsCounterTest, CountsTheGrantUpInThirtyStepsThenShowsTheBalance) {
  struct Case {
    int grant;
    std::vector<std::string> shown;  // distinct texts from the start, frame by frame
  };
  std::vector<std::string> hundred;
  for (int v = 3; v <= 90; v += 3) hundred.push_back(std::to_string(v));
  hundred.push_back("1150");
  for (const Case& c : {Case{100, hundred}, Case{20, {"0", "1070"}}}) {
    LoadJson("Counter", kCounterScene);
    h.Step(1);
    CoinsCounter* counter = CoinsCounter::instance.Get();
    ASSERT_EQ(counter, h.Find("Counter")->GetComponent<CoinsCounter>());
    Record().Coins = 1050 + c.grant;
    eng::Text* text = TextOf("Balance");
    text->text = "1050";
    counter->StartCounting(c.grant);
    // The list empties when the count is over, which makes it the condition to stop watching on.
    auto seen = Watch(text, [&] { return counter->addCointList.empty(); });
    EXPECT_EQ(seen, c.shown) << c.grant;
    EXPECT_EQ(counter->tempMoney, c.grant);  // the last step adds the rest: 100, 20
    EXPECT_EQ(counter->numOfiteration, 30);
  }
}

// 300 over thirty steps is 10 a step with no rest, so the last counted text is 300 itself and the
// balance follows it.
TEST_F(CoinsCounterTest, ASecondGrantWhileCountingReplacesTheRunningCount) {
  LoadJson("Counter", kCounterScene);
  h.Step(1);
  CoinsCounter* counter = CoinsCounter::instance.Get();
  Record().Coins = 1100;
  counter->StartCounting(100);
  h.RunSeconds(0.5);  // ten of the thirty steps
  Record().Coins = 1400;
  counter->StartCounting(300);
  eng::Text* text = TextOf("Balance");
  auto seen = Watch(text, [&] { return counter->addCointList.empty(); });
  EXPECT_EQ(counter->tempMoney, 300);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[seen.size() - 2], "300");
  EXPECT_EQ(seen.back(), "1400");
  // The first count had twenty steps of 0.05 s left, one second in all, so two seconds would bring
  // out any that survived.
  h.RunSeconds(2);  // nothing of the first count is left to run
  EXPECT_EQ(text->text, "1400");
  EXPECT_EQ(counter->tempMoney, 300);
}

// The button starts locked and the three message objects start inactive, so finding them changed
// later proves that the panel did it.
constexpr const char* kPanelScene = R"({"objects": [
  {"name": "Mode7", "components": [{"type": "Button", "interactable": false}], "children": [
    {"name": "Lock", "components": [{"type": "Image"}]}]},
  {"name": "Panel", "components": [{"type": "PurchasePanel", "VideoCountText": "Panel/Count",
     "NoVideoAvail": "Panel/NoVideo", "NoCoinsAvail": "Panel/NoCoins", "CongratsPanel": "Panel/Congrats",
     "CarEscapeMode": "Mode7", "RewardSequenceID": "onReward"}], "children": [
    {"name": "Count", "components": [{"type": "Text"}]},
    {"name": "NoVideo", "active": false},
    {"name": "NoCoins", "active": false},
    {"name": "Congrats", "active": false}]}
]})";

class PurchasePanelTest : public MetaTest {
 protected:
  void Open() {
    LoadJson("Panel", kPanelScene);
    h.Step(1);
    panel = h.Find("Panel")->GetComponent<PurchasePanel>();
  }
  // Looks at the record in memory and at a reloaded copy, so an unlock that was never saved fails
  // here too.
  void ExpectUnlocked() {
    EXPECT_TRUE(Record().Mode7);
    EXPECT_TRUE(Record().ParkingJamFirstTrial);
    SaveData saved = Reloaded();
    EXPECT_TRUE(saved.Mode7);
    EXPECT_TRUE(saved.ParkingJamFirstTrial);
    EXPECT_TRUE(Active("Congrats"));
    EXPECT_TRUE(h.Find("Mode7")->GetComponent<eng::Button>()->interactable);
    EXPECT_FALSE(Active("Lock"));
  }
  PurchasePanel* panel = nullptr;
};

// The second press comes at 1.5 s. At 3.0 s the message must still show, though the first press
// alone would have hidden it at 2.0 s, and at 3.6 s it must be gone.
TEST_F(PurchasePanelTest, ThirtyThousandCoinsUnlockTheModeAndOneCoinLessShowsTheMessageForTwoSeconds) {
  Record().Coins = 29999;
  Open();
  panel->UnlockwithCoins();
  EXPECT_TRUE(Active("NoCoins"));
  h.RunSeconds(1.5);
  panel->UnlockwithCoins();  // a second press keeps the message 2 s from this press
  h.RunSeconds(1.5);
  EXPECT_TRUE(Active("NoCoins"));
  h.RunSeconds(0.6);
  EXPECT_FALSE(Active("NoCoins"));
  EXPECT_EQ(Record().Coins, 29999);
  EXPECT_FALSE(Record().Mode7);
  EXPECT_FALSE(Active("Congrats"));

  // Exactly the price is enough, and it leaves a balance of zero.
  Record().Coins = 30000;
  panel->UnlockwithCoins();
  EXPECT_EQ(Record().Coins, 0);
  EXPECT_EQ(Reloaded().Coins, 0);
  ExpectUnlocked();
}

TEST_F(PurchasePanelTest, FiveCompletedVideosUnlockTheModeAndANewRunStartsAtFiveAgain) {
  Open();
  EXPECT_EQ(TextOf("Count")->text, "REMAINING:   5");
  panel->RewardedVideoCount();
  // The video is shown and the next one starts loading.
  EXPECT_EQ(std::vector<std::string>(ads->calls.end() - 2, ads->calls.end()),
            (std::vector<std::string>{"ShowRewardedVideo 15", "PreloadRewardedVideo"}));
  ads->RewardedVideoCompleted.Raise();
  EXPECT_EQ(TextOf("Count")->text, "REMAINING:   4");
  ads->RewardedVideoCompleted.Raise();  // no request pending: this one is not counted
  EXPECT_EQ(GameManager::Instance()._CarEscapeModevideosCount, 4);

  // The game restarts between videos: the count starts at 5 again.
  StartNewRun();
  RunStartUpStep();
  Open();
  EXPECT_EQ(TextOf("Count")->text, "REMAINING:   5");
  // Four videos bring the count from 5 to 1 without unlocking; the fifth stands after the loop
  // because it unlocks.
  for (int left = 4; left >= 1; --left) {
    panel->RewardedVideoCount();
    panel->RewardedVideoCount();  // pressed twice: the video still counts once
    ads->RewardedVideoCompleted.Raise();
    EXPECT_EQ(TextOf("Count")->text, "REMAINING:   " + std::to_string(left));
    EXPECT_FALSE(Record().Mode7);
  }
  panel->RewardedVideoCount();
  ads->RewardedVideoCompleted.Raise();
  ExpectUnlocked();
  // Once unlocked, the panel must not stay subscribed, or later videos would still reach it.
  EXPECT_EQ(ads->RewardedVideoCompleted.handlerCount(), 0u);
}

TEST_F(PurchasePanelTest, NoVideoOrNoServiceShowsTheMessageAndLeavesTheCounter) {
  Open();
  ads->rewardedReady = false;
  panel->RewardedVideoCount();
  EXPECT_TRUE(Active("NoVideo"));
  // The readiness question is the last call, so no show request followed it.
  EXPECT_EQ(ads->calls.back(), "IsRewardedVideoReady 15");
  h.RunSeconds(2.1);
  EXPECT_FALSE(Active("NoVideo"));
  kits::AdService::Remove();
  panel->RewardedVideoCount();
  EXPECT_TRUE(Active("NoVideo"));
  EXPECT_EQ(GameManager::Instance()._CarEscapeModevideosCount, 5);
  EXPECT_EQ(TextOf("Count")->text, "REMAINING:   5");
}

}  // namespace
}  // namespace game::test
