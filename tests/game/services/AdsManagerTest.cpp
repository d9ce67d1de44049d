// Ad requests through KVR_AdsManager: what is logged, what reaches the service, and the
// ads-removed rule.
#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "game/RegisterGame.h"
#include "kits/RegisterKits.h"
#include "engine/core/Reflection.h"
#include "engine/testing/Harness.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/services/KVR_AdsManager.h"
#include "game/services/Services.h"
#include "kits/ads/HouseAdsService.h"
#include "kits/ads/RecordingAdService.h"

namespace game::test {
namespace {

// Sends requests through KVR_AdsManager's static methods and compares both results: the harness
// log and the calls a recording service kept, or in the last test the screen of the house ads.
// Registered prepares the types and the run state, then the fixture's SetUp does the start-up step
// and installs the recorder. The manager, the save data and the installed service are shared
// statics, so this preparation is repeated for each test.
struct Registered {
  Registered() {
    eng::RegisterEngineTypes();
    kits::RegisterKitTypes();
    game::RegisterGameTypes();
    StartNewRun();
    KVR_AdsManager::ResetForNewRun();
  }
};

// Base classes are constructed before members, so Registered has done its work by the time h is
// built. Turned into a member declared after h, it would run too late for that.
class AdsManager : public ::testing::Test, protected Registered {
 protected:
  // The recorder goes in after the start-up step and the log is cleared last, so the exact
  // comparisons below see only what a test body causes.
  void SetUp() override {
    RunStartUpStep();
    ads = kits::AdService::InstallNew<kits::RecordingAdService>();
    h.ClearLog();
  }
  // Also runs after the test that has already removed the service itself, so Remove is called
  // there a second time.
  void TearDown() override { kits::AdService::Remove(); }
  // Keeps the text and drops the level; tests that care about the level read h.log() directly.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (auto& l : h.log()) out.push_back(l.text);
    return out;
  }
  eng::Harness h;
  kits::RecordingAdService* ads = nullptr;
};

TEST_F(AdsManager, RequestsAreLoggedWithThePlacementNameAndForwardedWithItsNumber) {
  KVR_AdsManager::ShowInterstitial(AdPlacement::OnSuccess, "Game Play - Level : 3");
  // Placement 0 is not among the named values in the table below, and the log shows it as the bare
  // number 0.
  KVR_AdsManager::ShowBanner(static_cast<AdPlacement>(0), "Gameplay");
  KVR_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  KVR_AdsManager::HideBanner();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "Show Ad Called ----------> Sequence ID : OnSuccess | Scene : Game Play - Level : 3",
                         "Show Banner Called ----------> Sequence ID : 0 | Scene : Gameplay",
                         "Show Ad Called ----------> Sequence ID : onReward | Scene : Rewarded Video",
                         "Hide Banner Called ---------->"}));
  for (auto& l : h.log()) EXPECT_EQ(l.level, eng::LogLevel::Info);
  // Five calls stand against four log lines because creating the banner view logs nothing. In the
  // banner calls #1 is the handle and the number after it the placement, so "ShowBanner #1 0" is
  // handle 1 at placement 0.
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowInterstitial 4", "CreateBannerView", "ShowBanner #1 0",
                                                  "ShowRewardedVideo 15", "HideBanner #1"}));
}

TEST_F(AdsManager, EveryPlacementReachesTheServiceWithItsOwnNumber) {
  // The numbers are written out and not taken from the enum, so renumbering a placement fails
  // here. They do not follow one sequence: Default is 27.
  const std::pair<AdPlacement, int> table[] = {
      {AdPlacement::Default, 27},       {AdPlacement::MainMenu, 1},       {AdPlacement::SelectionScene, 2},
      {AdPlacement::FinalScene, 3},     {AdPlacement::OnSuccess, 4},      {AdPlacement::OnFailure, 5},
      {AdPlacement::OnPause, 6},        {AdPlacement::StoreScene, 7},     {AdPlacement::Gameplay, 8},
      {AdPlacement::MidScene1, 9},      {AdPlacement::MidScene2, 10},     {AdPlacement::MidScene3, 11},
      {AdPlacement::AppExit, 12},       {AdPlacement::LoadingScene1, 13}, {AdPlacement::LoadingScene2, 14},
      {AdPlacement::onReward, 15}};
  for (auto [placement, number] : table) {
    // Both records are emptied on each pass, because the checks below expect a single call and
    // read entry 0.
    ads->calls.clear();
    h.ClearLog();
    KVR_AdsManager::ShowInterstitial(placement, "Main Menu");
    ASSERT_EQ(ads->calls.size(), 1u);
    EXPECT_EQ(ads->calls[0], "ShowInterstitial " + std::to_string(number));
    EXPECT_EQ(h.log()[0].text, "Show Ad Called ----------> Sequence ID : " + AdPlacementName(placement) + " | Scene : Main Menu");
    EXPECT_EQ(eng::EnumName(placement), AdPlacementName(placement)) << "scene files use the same names";
  }
}

TEST_F(AdsManager, RemovedAdsDropInterstitialsAndBannersButNotRewardedVideos) {
  // The flag alone is enough: a dropped request leaves no log line either, so it is turned away
  // before the logging.
  SaveData::Instance->RemoveAds = true;
  KVR_AdsManager::ShowInterstitial(AdPlacement::MainMenu, "Main Menu");
  KVR_AdsManager::ShowBanner(AdPlacement::MainMenu, "Main Menu");
  EXPECT_TRUE(h.log().empty());
  EXPECT_TRUE(ads->calls.empty());
  KVR_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  EXPECT_EQ(Lines(), std::vector<std::string>{"Show Ad Called ----------> Sequence ID : onReward | Scene : Rewarded Video"});
  EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowRewardedVideo 15"});
}

TEST_F(AdsManager, TwoBannerRequestsMakeOneHandle) {
  KVR_AdsManager::ShowBanner(AdPlacement::MainMenu, "Main Menu");
  KVR_AdsManager::HideBanner();
  KVR_AdsManager::ShowBanner(AdPlacement::SelectionScene, "TrafficJam");
  // Hiding keeps the handle, so the second request shows #1 again with its own placement, 2, and
  // no second CreateBannerView.
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"CreateBannerView", "ShowBanner #1 1", "HideBanner #1", "ShowBanner #1 2"}));
  EXPECT_EQ(KVR_AdsManager::BannerView.id, 1);
}

TEST_F(AdsManager, HidingBeforeAnyBannerOnlyLogs) {
  // No handle exists yet, so the log line is written but there is nothing to pass to the service.
  KVR_AdsManager::HideBanner();
  EXPECT_EQ(Lines(), std::vector<std::string>{"Hide Banner Called ---------->"});
  EXPECT_TRUE(ads->calls.empty());
}

TEST_F(AdsManager, RemoveAdvertisementsHidesTheBannerThenEveryAd) {
  KVR_AdsManager::ShowBanner(AdPlacement::MainMenu, "Main Menu");
  // Drops the create and show calls, leaving just what RemoveAdvertisements causes. The log is not
  // cleared, hence the look at its last line below.
  ads->calls.clear();
  KVR_AdsManager::RemoveAdvertisements();
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"HideBanner #1", "HideAllAds"}));
  EXPECT_EQ(h.log().back().text, "Hide Banner Called ---------->");
}

TEST_F(AdsManager, WithoutTheServiceEveryRequestWarnsOnceAndReturns) {
  kits::AdService::Remove();
  KVR_AdsManager::ShowInterstitial(AdPlacement::MainMenu, "Main Menu");
  KVR_AdsManager::ShowBanner(AdPlacement::MainMenu, "Main Menu");
  KVR_AdsManager::HideBanner();
  KVR_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  KVR_AdsManager::RemoveAdvertisements();
  // Five requests give five warnings and none of the usual lines. RemoveAdvertisements adds one,
  // although with a service present it also goes through hiding the banner.
  ASSERT_EQ(h.log().size(), 5u);
  for (auto& l : h.log()) {
    EXPECT_EQ(l.text, "Ad Service Instance Not Found !");
    EXPECT_EQ(l.level, eng::LogLevel::Warning);
  }
  // The banner request made without a service left no handle behind.
  EXPECT_FALSE(KVR_AdsManager::BannerView);
}

/// The same requests against the house ads service, frame by frame.
TEST_F(AdsManager, RemovingAdsClearsTheHouseAdsScreenAndKeepsRewardedVideos) {
  // Takes the recorder's place as the installed service, so from here the checks read the house
  // ads' screen and not ads->calls.
  kits::HouseAdsService* house = InstallHouseAds();
  ASSERT_EQ(kits::AdService::Instance(), house);
  EXPECT_EQ(house->settings().promotions.size(), 7u);
  int completed = 0;
  house->RewardedVideoCompleted.Subscribe([&] { ++completed; });
  house->Initialize(true);
  house->PreloadInterstitial();
  house->PreloadRewardedVideo();
  // Gives the preloads frames to finish in; the rewarded video requested further down depends on
  // its own.
  h.RunSeconds(1);

  KVR_AdsManager::ShowBanner(static_cast<AdPlacement>(0), "Gameplay");
  ASSERT_EQ(house->screen().banners.size(), 1u);
  EXPECT_EQ(house->screen().banners[0].placement, 0);

  // The two steps do different work: RemoveAdvertisements clears the banner already on screen,
  // while the flag turns away the interstitial and banner requested afterwards.
  SaveData::Instance->RemoveAds = true;
  KVR_AdsManager::RemoveAdvertisements();
  EXPECT_TRUE(house->screen().banners.empty());
  KVR_AdsManager::ShowInterstitial(AdPlacement::OnPause, "Game Play - Level : 1");
  KVR_AdsManager::ShowBanner(static_cast<AdPlacement>(0), "Gameplay");
  EXPECT_EQ(house->screen().panel, kits::HouseAdPanel::None);
  EXPECT_TRUE(house->screen().banners.empty());

  KVR_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  EXPECT_EQ(house->screen().panel, kits::HouseAdPanel::RewardedVideo);
  // The extra 0.1 s carries the run past the end of the video, so the completion event has been
  // raised, once, before the count is read.
  h.RunSeconds(house->settings().rewardedSeconds + 0.1);
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace game::test
