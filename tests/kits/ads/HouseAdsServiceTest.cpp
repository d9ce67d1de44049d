// The house ads service on the engine's clock: loading, panels, waits, caps, banners and
// the events, which reach their handlers on the main thread during a frame.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/RegisterEngine.h"
#include "kits/RegisterKits.h"
#include "kits/ads/HouseAdsService.h"

namespace kits::test {
namespace {

// A base class is built before the fixture's members, so engine and kit types are registered
// before the harness `h` comes up.
struct Registered {
  Registered() {
    eng::RegisterEngineTypes();
    RegisterKitTypes();
  }
};

// Each test gets its own harness and a newly installed service that is not yet initialised. The
// tests call the service, run frames on `h`, then compare `events`, the text trace left by the
// handlers, with the calls they made. The fixed seed makes the service's random choices
// repeatable.
class HouseAds : public ::testing::Test, protected Registered {
 protected:
  void SetUp() override {
    HouseAdsSettings s;
    s.seed = 7;
    s.promotions = {"Animal", "Plane"};
    Install(s);
  }
  // Runs before the fixture's members are destroyed, so the service goes while the harness and the
  // event list its handlers write to still exist.
  void TearDown() override { AdService::Remove(); }

  // Subscribes on the new instance, so a test that wants other settings calls AdService::Remove
  // and then this again. Interstitial entries carry the placement, so an event for the wrong
  // placement fails the comparison too.
  void Install(const HouseAdsSettings& s) {
    ads = AdService::InstallNew<HouseAdsService>(s);
    ads->InterstitialShown.Subscribe([this](int p) { Record("interstitial shown " + std::to_string(p)); });
    ads->InterstitialFailedToShow.Subscribe([this](int p) { Record("interstitial failed " + std::to_string(p)); });
    ads->RewardedVideoShown.Subscribe([this] { Record("rewarded shown"); });
    ads->RewardedVideoFailedToShow.Subscribe([this] { Record("rewarded failed"); });
    ads->RewardedVideoCompleted.Subscribe([this] { Record("rewarded completed"); });
  }
  // The flag is never reset, so one check at the end of a test covers every event before it.
  void Record(const std::string& e) {
    events.push_back(e);
    if (std::this_thread::get_id() != mainThread) offMainThread = true;
  }
  /// Initialised, with both kinds loaded.
  void Ready() {
    // Does not clear `events`, and uses 0.6 s of the service's time, which tests of waits and
    // intervals have to count in.
    ads->Initialize(true);
    ads->PreloadInterstitial();
    ads->PreloadRewardedVideo();
    h.RunSeconds(0.6);
  }

  eng::Harness h;
  HouseAdsService* ads = nullptr;
  std::vector<std::string> events;
  std::thread::id mainThread = std::this_thread::get_id();
  bool offMainThread = false;
};

TEST_F(HouseAds, InterstitialNeedsInitialisingAndPreloadingThenShowsItsPanel) {
  // Two different refusals, not initialised and not loaded, give the same event with the caller's
  // placement. Neither is raised inside the call; both arrive in the next frame.
  ads->ShowInterstitial(4);  // not initialised
  ads->Initialize(true);
  EXPECT_TRUE(ads->userConsent());
  ads->ShowInterstitial(4);  // nothing loaded
  EXPECT_TRUE(events.empty()) << "events wait for the frame";
  h.Step(1);
  EXPECT_EQ(events, (std::vector<std::string>{"interstitial failed 4", "interstitial failed 4"}));

  ads->PreloadInterstitial();
  // The two checks bracket the default loading time: not ready after 0.4 s, ready after 0.6 s.
  h.RunSeconds(0.4);
  EXPECT_FALSE(ads->interstitialReady());
  h.RunSeconds(0.2);
  EXPECT_TRUE(ads->interstitialReady());

  events.clear();
  ads->ShowInterstitial(3);
  // A reference, not a copy: the later reads of `s.closeIn` and `s.canClose` see the state after
  // the frames in between.
  const HouseAdsScreen& s = ads->screen();
  EXPECT_EQ(s.panel, HouseAdPanel::Interstitial);
  EXPECT_EQ(s.placement, 3);
  EXPECT_TRUE(s.promotion == "Animal" || s.promotion == "Plane") << s.promotion;
  EXPECT_FALSE(s.canClose);
  EXPECT_FALSE(ads->interstitialReady()) << "a shown ad is used up";
  h.Step(1);
  EXPECT_EQ(events, std::vector<std::string>{"interstitial shown 3"});
  EXPECT_FALSE(offMainThread);

  // Close is refused with the panel up for about 2.8 s and accepted at about 3.1 s, so the default
  // wait ends between the two.
  h.RunSeconds(2.8);
  EXPECT_FALSE(ads->Close()) << "no close button before the wait ends";
  EXPECT_GT(s.closeIn, 0.0f);
  h.RunSeconds(0.3);
  EXPECT_TRUE(s.canClose);
  EXPECT_TRUE(ads->Close());
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::None);
  EXPECT_FALSE(ads->Close());
}

TEST_F(HouseAds, InterstitialsComeAtMostOncePerMinimumInterval) {
  Ready();
  ads->ShowInterstitial(1);
  // Counted from the first panel, the refused request comes at 3.1 + 1 = 4.1 s and the granted one
  // at about 30.1 s. Nothing is preloaded between them, so the second succeeds with the ad the
  // refusal kept.
  h.RunSeconds(3.1);
  ASSERT_TRUE(ads->Close());
  ads->PreloadInterstitial();
  h.RunSeconds(1);
  events.clear();
  ads->ShowInterstitial(2);  // about 4 s after the first
  h.Step(1);
  EXPECT_EQ(events, std::vector<std::string>{"interstitial failed 2"});
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::None);
  EXPECT_TRUE(ads->interstitialReady()) << "a capped request keeps the loaded ad";
  h.RunSeconds(26);
  ads->ShowInterstitial(2);
  h.Step(1);
  EXPECT_EQ(events.back(), "interstitial shown 2");
}

TEST_F(HouseAds, RewardedVideoCompletesOnlyWhenWatchedToTheEndAndOnce) {
  Ready();
  EXPECT_TRUE(ads->IsRewardedVideoReady(15));
  ads->ShowRewardedVideo(15);
  EXPECT_FALSE(ads->IsRewardedVideoReady(15));
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::RewardedVideo);
  // After 10 s, 5 s remain of a 15 s video; the tolerance absorbs the rounding to whole frames.
  h.RunSeconds(10);
  EXPECT_NEAR(ads->screen().remaining, 5.0f, 0.05f);
  EXPECT_TRUE(ads->Close()) << "a rewarded video may be closed early";
  // Takes the clock to 20 s, past the 15 s mark, so a countdown that survived the close would show
  // up as a completion.
  h.RunSeconds(10);
  EXPECT_EQ(events, std::vector<std::string>{"rewarded shown"}) << "closing early completes nothing";

  ads->ShowRewardedVideo(15);  // nothing loaded any more
  h.Step(1);
  EXPECT_EQ(events.back(), "rewarded failed");
  ads->PreloadRewardedVideo();
  h.RunSeconds(0.6);
  events.clear();
  ads->ShowRewardedVideo(15);
  // Brackets the end of the video: nothing more at 14.9 s, completed at 15.1 s. The 5 s after that
  // would reveal a repeated completion, and the panel stays up until Close.
  h.RunSeconds(14.9);
  EXPECT_EQ(events, std::vector<std::string>{"rewarded shown"});
  h.RunSeconds(0.2);
  EXPECT_TRUE(ads->screen().completed);
  h.RunSeconds(5);
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded shown", "rewarded completed"}));
  EXPECT_TRUE(ads->Close());
  EXPECT_FALSE(offMainThread);
}

TEST_F(HouseAds, AdTimersRunOnRealTimeWhileTheGameIsPaused) {
  Ready();
  // Game time stands still from here, so the close wait can end only if it is counted in unscaled
  // time. The scale is set through a static call, so the test puts it back itself.
  eng::Time::SetTimeScale(0);
  ads->ShowInterstitial(6);
  h.RunSeconds(3.1);
  EXPECT_TRUE(ads->screen().canClose);
  eng::Time::SetTimeScale(1);
}

TEST_F(HouseAds, OnePanelAtATime) {
  Ready();
  ads->ShowRewardedVideo(15);
  // An interstitial is loaded, so only the open panel can refuse this. The request fails at once
  // instead of waiting for the video to close.
  ads->ShowInterstitial(4);
  h.Step(1);
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded shown", "interstitial failed 4"}));
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::RewardedVideo);
}

TEST_F(HouseAds, BannersAreShownAndHiddenPerHandle) {
  // A handle can be made before initialising, but showing it then is forgotten, not postponed: the
  // count of two further down includes only `a` and `b`.
  BannerView early = ads->CreateBannerView();
  ads->ShowBanner(early, 1);
  EXPECT_TRUE(ads->screen().banners.empty()) << "not initialised";
  ads->Initialize(true);
  BannerView a = ads->CreateBannerView(), b = ads->CreateBannerView();
  EXPECT_TRUE(a && b && !(a == b));
  ads->ShowBanner(a, 0);
  ads->ShowBanner(b, 2);
  // Showing a visible handle again updates its entry in place: the list stays at two and entry 0
  // changes from placement 0 to 1.
  ads->ShowBanner(a, 1);  // same strip, new placement
  ASSERT_EQ(ads->screen().banners.size(), 2u);
  EXPECT_EQ(ads->screen().banners[0].placement, 1);
  ads->ShowBanner(BannerView{99}, 1);  // never created
  EXPECT_EQ(ads->screen().banners.size(), 2u);
  ads->HideBanner(b);
  ASSERT_EQ(ads->screen().banners.size(), 1u);
  EXPECT_EQ(ads->screen().banners[0].view, a.id);
}

TEST_F(HouseAds, HideAllAdsClearsTheScreenWithoutAReward) {
  Ready();
  BannerView v = ads->CreateBannerView();
  ads->ShowBanner(v, 0);
  ads->ShowRewardedVideo(15);
  h.RunSeconds(1);
  ads->HideAllAds();
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::None);
  EXPECT_TRUE(ads->screen().banners.empty());
  // 1 + 20 s is well past the video's end, so a reward still pending after the hide would have
  // been raised by now.
  h.RunSeconds(20);
  EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded completed"), 0);
}

TEST_F(HouseAds, SettingsFileCanLeaveNoVideoAvailable) {
  std::string path = h.dataDir() + "/" + HouseAdsSettings::kFileName;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load reads it.
  std::ofstream(path) << R"({"rewardedFillRate": 0, "interstitialFillRate": 0, "interstitialMinInterval": 5,
                            "rewardedSeconds": 2, "unknown": 1})";
  HouseAdsSettings s = HouseAdsSettings::Load(path);
  EXPECT_EQ(s.rewardedFillRate, 0.0f);
  EXPECT_EQ(s.interstitialMinInterval, 5.0f);
  EXPECT_EQ(s.bannerFillRate, 1.0f) << "missing keys keep the defaults";
  // SetUp has already installed a service with the default rates, so it is removed before the one
  // with the file's settings goes in.
  AdService::Remove();
  Install(s);
  // With a fill rate of 0 the preloads in here bring nothing, however long they are given, and
  // both show requests end in their failure events.
  Ready();
  EXPECT_FALSE(ads->IsRewardedVideoReady(15));
  ads->ShowRewardedVideo(15);
  ads->ShowInterstitial(4);
  h.Step(1);
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded failed", "interstitial failed 4"}));
}

TEST_F(HouseAds, FillRatesBetweenNoneAndAllFillSomeRequests) {
  HouseAdsSettings s;
  s.seed = 3;
  s.bannerFillRate = 0.5f;
  AdService::Remove();
  Install(s);
  ads->Initialize(true);
  int shown = 0;
  // Every round uses a new handle and hides it again, so it adds 0 or 1. At a rate of 0.5 about
  // 100 of 200 are expected; the bounds lie 40 to either side, over five standard deviations, and
  // the fixed seed makes the count repeatable.
  for (int i = 0; i < 200; ++i) {
    BannerView v = ads->CreateBannerView();
    ads->ShowBanner(v, 0);
    shown += static_cast<int>(ads->screen().banners.size());
    ads->HideBanner(v);
  }
  EXPECT_GT(shown, 60);
  EXPECT_LT(shown, 140);
}

TEST_F(HouseAds, UnreadableSettingsAreReportedAndTheDefaultsUsed) {
  std::string path = h.dataDir() + "/" + HouseAdsSettings::kFileName;
  HouseAdsSettings defaults;
  defaults.promotions = {"Army"};
  // Three ways to be unreadable: broken syntax, a value of the wrong type and a top level that is
  // not an object. Each falls back to the caller's defaults as a whole.
  for (const char* text : {"{ not json", R"({"rewardedFillRate": "none"})", "[]"}) {
    std::ofstream(path, std::ios::trunc) << text;
    // Without this the count of one warning below would include those of earlier rounds.
    h.ClearLog();
    HouseAdsSettings s = HouseAdsSettings::Load(path, defaults);
    EXPECT_EQ(s.rewardedFillRate, 1.0f) << text;
    EXPECT_EQ(s.promotions, defaults.promotions) << text;
    ASSERT_EQ(h.log().size(), 1u) << text;
    EXPECT_EQ(h.log()[0].level, eng::LogLevel::Warning);
    EXPECT_NE(h.log()[0].text.find("Ad settings " + path + " are unreadable"), std::string::npos) << h.log()[0].text;
  }
  // Readable numbers out of range are clamped: 3 becomes 1 and -1 becomes 0. The 0 is not the
  // default loading time, so the file's value was used and not discarded.
  std::ofstream(path, std::ios::trunc) << R"({"rewardedFillRate": 3, "loadSeconds": -1})";
  HouseAdsSettings clamped = HouseAdsSettings::Load(path);
  EXPECT_EQ(clamped.rewardedFillRate, 1.0f);
  EXPECT_EQ(clamped.loadSeconds, 0.0f);
}

TEST_F(HouseAds, ScriptsReadWhatIsOnScreen) {
  Ready();
  ads->ShowInterstitial(4);
  // The script runs the frames itself: its wait of 3.1 s takes the panel past the close wait. The
  // panel is compared by its enum number, 1 for the interstitial.
  auto r = eng::ScriptRunner(h).Run(
      "expect value HouseAdsScreen.panel 1\n"
      "expect value HouseAdsScreen.placement 4\n"
      "expect value HouseAdsScreen.canClose false\n"
      "wait 3.1\n"
      "expect value HouseAdsScreen.canClose true\n",
      "ads.script");
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
}

TEST(AdSignal, HandlersMayUnsubscribeWhileTheEventIsRaised) {
  AdSignal<int> signal;
  std::vector<std::string> calls;
  int second = 0;
  // The handler captures both ids by reference and reads them only when raised, by which time both
  // Subscribe calls have returned.
  int first = signal.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    signal.Unsubscribe(first);
    signal.Unsubscribe(second);
  });
  second = signal.Subscribe([&](int) { calls.push_back("second"); });
  signal.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });
  // The first handler removes itself and the second, which is then skipped although it was
  // subscribed when this raise began. The third still gets 1, and is alone for 2.
  signal.Raise(1);
  signal.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1", "third 2"}));
  EXPECT_EQ(signal.handlerCount(), 1u);
}

// An interstitial that comes up in the frame its screen is left goes away unseen: it counts as
// failed to show and not against the interval, so the next screen may show one. One that has
// been on screen a frame stays up over the next screen.
TEST_F(HouseAds, AnInterstitialUpInTheFrameItsScreenIsLeftIsDroppedUnseen) {
  Ready();
  ads->ShowInterstitial(5);
  // No frame has run since the request, so its shown event is still unraised and handlers hear
  // only of the failure.
  ads->LeavingScene();
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::None);
  h.Step(1);
  EXPECT_EQ(events, std::vector<std::string>{"interstitial failed 5"});

  ads->PreloadInterstitial();
  h.RunSeconds(0.6);
  // Comes under a second after the dropped one; had that counted, the interval would refuse this.
  ads->ShowInterstitial(1);  // within the interval of the dropped one
  h.Step(1);
  ads->LeavingScene();
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::Interstitial);
  EXPECT_EQ(events.back(), "interstitial shown 1");
}

}  // namespace
}  // namespace kits::test

namespace kits::test {
namespace {

// Room to play: nothing in the quiet start of a run, then at most one per interval; what
// they advertise is the game's answer at the moment, the settings' list when it has none.
TEST_F(HouseAds, AQuietStartThenOneInterstitialPerIntervalAdvertisingWhatTheGameAsks) {
  AdService::Remove();
  HouseAdsSettings s;
  s.seed = 7;
  s.promotions = {"Animal", "Plane"};
  s.quietStartSeconds = 60;
  s.interstitialMinInterval = 180;
  Install(s);
  std::vector<std::string> offered = {"Formula"};
  // The picker captures `offered` by reference, so clearing the list later changes its answer
  // without setting a new picker.
  ads->SetPromotionPicker([&] { return offered; });
  Ready();
  ads->ShowInterstitial(1);
  h.Step(1);
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::None);  // the run's first screens
  // Takes the run to about 60.6 s, just past the quiet start of 60. The refused request kept its
  // ad, so no new preload is needed.
  h.RunSeconds(60);
  ads->ShowInterstitial(1);
  h.Step(1);
  ASSERT_EQ(ads->screen().panel, HouseAdPanel::Interstitial);
  EXPECT_EQ(ads->screen().promotion, "Formula");
  ads->HideAllAds();
  ads->PreloadInterstitial();
  // Hiding the panel does not restart or lift the interval: 170 s after it was shown is still
  // refused, 181 s is past the 180.
  h.RunSeconds(170);
  ads->ShowInterstitial(1);
  h.Step(1);
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::None);  // within the interval
  h.RunSeconds(11);
  offered.clear();  // the game has nothing to say: the settings' list
  ads->ShowInterstitial(1);
  h.Step(1);
  ASSERT_EQ(ads->screen().panel, HouseAdPanel::Interstitial);
  EXPECT_TRUE(ads->screen().promotion == "Animal" || ads->screen().promotion == "Plane");
}

}  // namespace
}  // namespace kits::test
