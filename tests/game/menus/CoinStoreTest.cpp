// The coin store's video packs and the offer wall, on the recording ad service.
#include "game/menus/CoinsCounter.h"
#include "game/menus/CoinsStoreManager.h"
#include "tests/game/menus/MetaFixture.h"

namespace game::test {
namespace {

// Runs the coin store on a small JSON scene against a recording ad service. A test asks for a
// pack's video with ShowRewardedVideo and then raises the completed event, as if the player had
// watched it. An accepted request sets the store's index, and a later completion counts for that
// pack, so the order of the two calls decides which pack gains. Pack i pays PackPrice[i] after
// TotalVideos[i] videos: pack 1 pays 300 after 3. The counts stay in GameManager when the scene is
// loaded again, while the panels and their timers belong to the scene.
constexpr const char* kStoreScene = R"({"objects": [
  {"name": "Balance", "components": [{"type": "Text"}]},
  {"name": "Counter", "components": [{"type": "CoinsCounter", "rate": 0.01, "rewradMoneyText": ["Balance"]}]},
  {"name": "Pack0", "components": [{"type": "Text", "text": "-"}]},
  {"name": "Pack1", "components": [{"type": "Text", "text": "-"}]},
  {"name": "Pack2", "components": [{"type": "Text", "text": "-"}]},
  {"name": "NoVideo", "active": false},
  {"name": "Congrats", "active": false},
  {"name": "Pop", "active": false},
  {"name": "Offer", "components": [{"type": "KVR_OfferWall", "OfferWall": "Offer/Panel"}], "children": [{"name": "Panel"}]},
  {"name": "Store", "components": [{"type": "CoinsStoreManager", "CoinsText": "Balance",
     "VideoCountText": ["Pack0", "Pack1", "Pack2"], "TotalVideos": [2, 3, 4], "PackPrice": [100, 300, 600],
     "NoVideoPanel": "NoVideo", "Congratulation": "Congrats", "CoinPopPosition": "Pop", "RewardSequenceID": "onReward"}]}
]})";

class CoinStoreTest : public MetaTest {
 protected:
  // Each call loads the scene under a new name (Store1, Store2 and so on), so a test can leave the
  // store and come back. The one step lets the components start before the store is handed out.
  CoinsStoreManager* Open() {
    LoadJson("Store" + std::to_string(++opened), kStoreScene);
    h.Step(1);
    return h.Find("Store")->GetComponent<CoinsStoreManager>();
  }
  std::vector<std::string> Packs() { return {TextOf("Pack0")->text, TextOf("Pack1")->text, TextOf("Pack2")->text}; }
  // Raises the event directly, whether or not a video was asked for. The tests use this to
  // complete a video after a refused request.
  void Watch() { ads->RewardedVideoCompleted.Raise(); }
  int opened = 0;
};

// Pack 1 needs three videos and pack 2 gets one in between. The payout is 40 + 300 = 340 coins,
// and it sets only pack 1's count back to 0.
TEST_F(CoinStoreTest, APackPaysWhenItsLastVideoIsWatchedAndTheOtherPacksKeepTheirCounts) {
  Record().Coins = 40;
  auto* store = Open();
  EXPECT_EQ(Packs(), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(TextOf("Balance")->text, "40");
  store->ShowRewardedVideo(2);
  Watch();
  store->ShowRewardedVideo(1);
  // Just the last two recorded calls are compared, so what start-up asked of the service does not
  // matter. The preload must follow the show.
  EXPECT_EQ(std::vector<std::string>(ads->calls.end() - 2, ads->calls.end()),
            (std::vector<std::string>{"ShowRewardedVideo 15", "PreloadRewardedVideo"}));
  Watch();
  EXPECT_EQ(Packs(), (std::vector<std::string>{"0", "1", "1"}));
  store->ShowRewardedVideo(1);
  Watch();
  EXPECT_EQ(TextOf("Pack1")->text, "2");
  EXPECT_FALSE(Active("Congrats"));
  store->ShowRewardedVideo(1);
  Watch();
  EXPECT_EQ(Packs(), (std::vector<std::string>{"0", "0", "1"}));
  EXPECT_EQ(Record().Coins, 340);
  EXPECT_EQ(Reloaded().Coins, 340);
  EXPECT_TRUE(Active("Congrats"));
  EXPECT_TRUE(Active("Pop"));
  CoinsCounter* counter = CoinsCounter::instance.Get();
  ASSERT_TRUE(counter && !counter->addCointList.empty());  // the balance counts the payout up
  // The record already holds 340 here, while the text is still counting up. The list empties when
  // the 300 has been added, so the text is read only after that.
  ASSERT_TRUE(h.RunUntil([&] { return counter->addCointList.empty(); }));
  EXPECT_EQ(counter->tempMoney, 300);
  EXPECT_EQ(TextOf("Balance")->text, "340");
  // These counters are numbered from one and the packs from zero: this one is pack 1's. Pack 2
  // still holds 1 at this point.
  EXPECT_EQ(GameManager::Instance()._videosCount2, 0);

  // Leaving the store and coming back keeps pack 2's video; a restart loses it.
  Open();
  EXPECT_EQ(Packs(), (std::vector<std::string>{"0", "0", "1"}));
  // A new run drops what is held in memory. The coins were saved but the video counts were not, so
  // the packs start at 0 again.
  StartNewRun();
  RunStartUpStep();
  Open();
  EXPECT_EQ(Packs(), (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(CoinStoreTest, AnyCompletedVideoCountsForTheLastAcceptedPack) {
  auto* store = Open();
  // The scene text does not mark Panel inactive, so it was hidden while the scene started.
  EXPECT_FALSE(Active("Offer/Panel"));
  // The offer wall's video, before any pack was asked for: pack 0.
  h.Find("Offer")->GetComponent<KVR_OfferWall>()->ShowRewardedVideo();
  EXPECT_EQ(std::vector<std::string>(ads->calls.end() - 2, ads->calls.end()),
            (std::vector<std::string>{"ShowRewardedVideo 15", "PreloadRewardedVideo"}));
  EXPECT_TRUE(h.LogContains("Scene : Rewarded Video"));
  Watch();
  EXPECT_EQ(Packs(), (std::vector<std::string>{"1", "0", "0"}));

  store->ShowRewardedVideo(2);
  ads->rewardedReady = false;
  store->ShowRewardedVideo(1);  // refused: index stays at pack 2
  EXPECT_TRUE(Active("NoVideo"));
  // A refused request must leave the index alone. Had it moved to 1, the completion below would
  // count for pack 1 instead of pack 2.
  EXPECT_EQ(store->index, 2);
  Watch();
  EXPECT_EQ(Packs(), (std::vector<std::string>{"1", "0", "1"}));
  // Just past the 2 s a message stays up.
  h.RunSeconds(2.1);
  EXPECT_FALSE(Active("NoVideo"));

  // No service at all: the same message.
  kits::AdService::Remove();
  store->ShowRewardedVideo(0);
  EXPECT_TRUE(Active("NoVideo"));
  EXPECT_EQ(store->index, 2);
}

TEST_F(CoinStoreTest, EachMessageShowsForItsTimeAndHidesTheOther) {
  auto* store = Open();
  auto payPack0 = [&] {
    // Two videos, because TotalVideos[0] is 2.
    for (int v = 0; v < 2; ++v) {
      store->ShowRewardedVideo(0);
      Watch();
    }
  };
  auto shown = [&] { return std::pair{Active("Congrats"), Active("NoVideo")}; };
  payPack0();
  EXPECT_EQ(shown(), std::pair(true, false));
  h.RunSeconds(2.1);
  EXPECT_EQ(shown(), std::pair(false, false)) << "the congratulations went away";

  payPack0();
  ads->rewardedReady = false;
  store->ShowRewardedVideo(1);
  EXPECT_EQ(shown(), std::pair(false, true)) << "no video: drawn alone";
  ads->rewardedReady = true;
  payPack0();
  EXPECT_EQ(shown(), std::pair(true, false)) << "a payout takes the no-video message's place";
  // No frame runs between the messages above, so the time counts from here: at 1.5 s the panel is
  // still up, and at 1.5 + 0.6 = 2.1 s it is gone.
  h.RunSeconds(1.5);
  EXPECT_EQ(shown(), std::pair(true, false)) << "for its own 2 s";
  h.RunSeconds(0.6);
  EXPECT_EQ(shown(), std::pair(false, false));

  // Closed with a message up and opened again: nothing left over.
  payPack0();
  // Closed while the 2 s are still running. Reopening must hide the panel, and the interrupted
  // wait must not stop the next message from timing out.
  h.Find("Store")->SetActive(false);
  h.Step(1);
  h.Find("Store")->SetActive(true);
  h.Step(1);
  EXPECT_EQ(shown(), std::pair(false, false));
  ads->rewardedReady = false;
  store->ShowRewardedVideo(0);
  h.RunSeconds(2.1);
  EXPECT_EQ(shown(), std::pair(false, false)) << "a message after reopening times out too";
}

TEST_F(CoinStoreTest, AClosedStoreCountsNoVideo) {
  auto* store = Open();
  store->ShowRewardedVideo(0);
  h.Find("Store")->SetActive(false);
  Watch();
  EXPECT_EQ(GameManager::Instance()._videosCount1, 0);
  // Closing the store takes its handler off the event, so the completion above reached nobody.
  EXPECT_EQ(ads->RewardedVideoCompleted.handlerCount(), 0u);
}

}  // namespace
}  // namespace game::test
