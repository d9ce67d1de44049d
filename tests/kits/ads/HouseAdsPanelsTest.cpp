// The house ads on screen: the panels are UI objects above the game's UI, follow the
// service's state, take the presses that land on them and close through their buttons,
// pressed with the real pointer or by a script.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointer.h"
#include "kits/ads/HousePromotion.h"
#include "engine/RegisterEngine.h"
#include "kits/RegisterKits.h"
#include "kits/ads/HouseAdsService.h"
#include "kits/ads/HouseAdsView.h"

namespace kits::test {
namespace {

using eng::GameObject;
using eng::UiRect;
using eng::Vec2;

/// World picking as a game screen does it: presses the UI took are left alone.
class WorldPicker : public eng::Component {
 public:
  // Counts the presses that reached the world; it stays unchanged while a panel takes them.
  int picks = 0;
  void Update() override {
    if (eng::Input::GetMouseButtonDown(0) && !eng::Input::pointerOverUI()) ++picks;
  }
};

// As a base of the fixture this runs before the harness member is constructed, so the picker is a
// known component type before a scene adds it.
struct Registered {
  Registered() {
    eng::RegisterEngineTypes();
    RegisterKitTypes();
    eng::RegisterComponent<WorldPicker>("WorldPicker");
  }
};

// Each test starts in the loaded game scene with both kinds of full-screen ad preloaded. The
// service is shared by the process, so it is installed in SetUp and removed in TearDown.
class HouseAdPanels : public ::testing::Test, protected Registered {
 protected:
  void SetUp() override {
    // Orientation is global state, and the rectangles expected below assume a landscape screen of
    // 1280 by 720.
    eng::Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft);
    HouseAdsSettings s;
    s.seed = 5;
    // With a single promotion the choice is fixed, so the tests can expect Plane on the panels and
    // the banner.
    s.promotions = {"Plane"};
    // Several tests show one interstitial soon after another, which an interval above zero would
    // refuse.
    s.interstitialMinInterval = 0;
    ads = AdService::InstallNew<HouseAdsService>(s);
    ads->RewardedVideoCompleted.Subscribe([this] { ++completed; });
    h.AddScene("Game", [this](eng::Scene& scene) { return BuildGame(scene); });
    h.AddScene("Other", [](eng::Scene& scene) { return GameObject::CreateIn(&scene, "Nothing") != nullptr; });
    ASSERT_TRUE(h.LoadScene("Game"));
    ads->Initialize(true);
    Preload();
  }
  void TearDown() override {
    AdService::Remove();
    // The orientation test ends in portrait, which would otherwise carry over into whatever runs
    // next.
    eng::Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft);
  }
  // Requests both kinds and runs 0.6 s so that they are ready. Tests call it again before showing
  // a further ad of a kind they have already shown.
  void Preload() {
    ads->PreloadInterstitial();
    ads->PreloadRewardedVideo();
    h.RunSeconds(0.6);
  }

  /// A game screen: a big "Play" button in the middle and a "Menu" button at the bottom edge
  /// on a canvas that sorts high, over a world that picks presses the UI did not take.
  bool BuildGame(eng::Scene& scene) {
    GameObject* canvas = GameObject::CreateIn(&scene, "Canvas");
    canvas->AddComponent<eng::Canvas>()->sortingOrder = 100;
    // The counter is taken by reference and captured by reference, so the listener counts straight
    // into the fixture's field and stays valid after this lambda has returned.
    auto button = [&](const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 size, int& clicks) {
      GameObject* go = GameObject::CreateIn(&scene, name);
      go->transform().SetParent(&canvas->transform(), false);
      auto* rt = go->AddComponent<eng::RectTransform>();
      rt->SetAnchors(anchor, anchor);
      rt->pivot = pivot;
      rt->sizeDelta = size;
      go->AddComponent<eng::Image>();
      go->AddComponent<eng::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    };
    // On the landscape screen Play covers x 390 to 890 and y 210 to 510. A press at 40, 680
    // therefore misses it and, being far above Menu, reaches the world.
    button("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 300}, playClicks);
    button("Menu", {0.5f, 0}, {0.5f, 0}, {300, 60}, menuClicks);
    picker = GameObject::CreateIn(&scene, "World")->AddComponent<WorldPicker>();
    return true;
  }

  // Records a failure for a missing object but still returns an empty rectangle, since a fatal
  // assertion cannot be used in a function that returns a value. The test runs on, and later
  // failures at the same path may only follow from this one.
  UiRect RectOf(const std::string& path) {
    GameObject* go = h.Find(path);
    EXPECT_NE(go, nullptr) << path;
    auto r = go ? eng::UiLayout::ScreenRectOf(*go) : std::nullopt;
    EXPECT_TRUE(r.has_value()) << path;
    return r.value_or(UiRect{});
  }
  Vec2 CenterOf(const std::string& path) { return RectOf(path).center(); }
  // A missing object or text gives a placeholder naming the path, so a failed comparison tells
  // which path was wrong instead of crashing on a null pointer.
  std::string TextOf(const std::string& path) {
    GameObject* go = h.Find(path);
    auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  // Null when the panel is not up or has no such button; callers assert on it before use.
  eng::Button* CloseButton(const std::string& panel) {
    GameObject* go = h.Find("HouseAds/" + panel + "/Close");
    return go ? go->GetComponent<eng::Button>() : nullptr;
  }
  eng::ScriptResult Script(const std::string& text) { return eng::ScriptRunner(h).Run(text, "ads.script"); }

  eng::Harness h;
  HouseAdsService* ads = nullptr;
  WorldPicker* picker = nullptr;
  int completed = 0, playClicks = 0, menuClicks = 0;
};

TEST_F(HouseAdPanels, InterstitialAdvertisesAModeAndItsCloseButtonWorksOnlyAfterTheWait) {
  ads->ShowInterstitial(4);
  h.Step(1);
  GameObject* panel = h.Find("HouseAds/Interstitial");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(RectOf("HouseAds/Interstitial"), (UiRect{0, 0, 1280, 720})) << "full screen";
  // The expected pitch and colour come from the promotion itself, so rewording it does not break
  // this test.
  HousePromotion plane = PromotionFor("Plane");
  EXPECT_EQ(TextOf("HouseAds/Interstitial/Card/Title"), "Plane");
  EXPECT_EQ(TextOf("HouseAds/Interstitial/Card/Pitch"), plane.pitch);
  EXPECT_EQ(panel->GetComponent<eng::Image>()->color, plane.background);

  eng::Button* close = CloseButton("Interstitial");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->IsInteractable());
  // Part of a second counts as a whole one: with 2.98 s left the label still reads 3.
  EXPECT_EQ(TextOf("HouseAds/Interstitial/Close/Label"), "3") << "counts the wait down";
  // Kept for the later taps, as the button does not move while it counts down. Screen y grows
  // upwards, so a y above 504 means near the top.
  UiRect closeRect = RectOf("HouseAds/Interstitial/Close");
  EXPECT_GT(closeRect.x, 1280 * 0.8f) << "top right corner";
  EXPECT_GT(closeRect.y, 720 * 0.7f);

  // The player taps it during the wait, and a script tries to press it: nothing closes.
  h.RunSeconds(1);
  h.Tap(closeRect.center());
  auto early = Script("press HouseAdPanel.Close\n");
  EXPECT_FALSE(early.ok);
  EXPECT_NE(early.message.find("no interactable button"), std::string::npos) << early.message;
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::Interstitial);
  EXPECT_NE(h.Find("HouseAds/Interstitial"), nullptr);

  // Together with the second above and the frames spent on the step and the tap, this passes the 3
  // s wait.
  h.RunSeconds(2);
  // The pointer was fetched before the wait, so the panel must update its existing button and not
  // build a new one when the countdown ends.
  EXPECT_TRUE(close->IsInteractable());
  EXPECT_EQ(TextOf("HouseAds/Interstitial/Close/Label"), "X");
  h.Tap(closeRect.center());
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::None);
  EXPECT_EQ(h.Find("HouseAds"), nullptr) << "nothing is left on screen";

  // The next one closes through the script's press, the same button path.
  Preload();
  ads->ShowInterstitial(5);
  // The wait of 3.1 s is just longer than the 3 s delay; pressed sooner, the script would fail as
  // it did above.
  auto r = Script(
      "wait 3.1\n"
      "press HouseAdPanel.Close\n"
      "expect value HouseAdsScreen.panel 0\n");
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
  EXPECT_EQ(h.Find("HouseAds"), nullptr);
}

TEST_F(HouseAdPanels, RewardedVideoClosedEarlyCompletesNothingWatchedToTheEndCompletesOnce) {
  ads->ShowRewardedVideo(15);
  h.Step(1);
  ASSERT_NE(h.Find("HouseAds/RewardedVideo"), nullptr);
  EXPECT_EQ(RectOf("HouseAds/RewardedVideo"), (UiRect{0, 0, 1280, 720}));
  EXPECT_EQ(TextOf("HouseAds/RewardedVideo/Card/Countdown"), "Reward in 15 s");
  ASSERT_NE(CloseButton("RewardedVideo"), nullptr);
  EXPECT_TRUE(CloseButton("RewardedVideo")->IsInteractable()) << "a video may be skipped at once";
  EXPECT_EQ(TextOf("HouseAds/RewardedVideo/Close/Label"), "Skip");
  h.RunSeconds(5);
  EXPECT_EQ(TextOf("HouseAds/RewardedVideo/Card/Countdown"), "Reward in 10 s");
  auto* fill = h.Find("HouseAds/RewardedVideo/Card/Progress/Fill")->GetComponent<eng::Image>();
  // 5 s of 15 s is one third. The tolerance of 0.02 equals 0.3 s of video, enough for the extra
  // frame stepped before.
  EXPECT_NEAR(fill->fillAmount(), 1.0f / 3.0f, 0.02f);

  h.Tap(CenterOf("HouseAds/RewardedVideo/Close"));  // skipped with the real pointer
  EXPECT_EQ(h.Find("HouseAds"), nullptr);
  // Runs well past the 15 s the video would have taken, so a timer left running after the skip
  // would be caught.
  h.RunSeconds(20);
  EXPECT_EQ(completed, 0) << "closing early completes nothing";

  Preload();
  ads->ShowRewardedVideo(15);
  h.RunSeconds(15.1);
  // The completion is counted as soon as the time is up, while the panel is still open and before
  // its button is pressed.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(TextOf("HouseAds/RewardedVideo/Card/Countdown"), "Reward earned!");
  EXPECT_EQ(TextOf("HouseAds/RewardedVideo/Close/Label"), "Close");
  // Staying on the finished panel, and then closing it, must not count a second time.
  h.RunSeconds(5);
  auto r = Script("press HouseAdPanel.Close\nexpect value HouseAdsScreen.panel 0\n");
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
  h.RunSeconds(1);
  EXPECT_EQ(completed, 1) << "one completion per video watched";
  EXPECT_EQ(h.Find("HouseAds"), nullptr);
}

// Times far past a day in the settings file (or past a float's range) never reach the panels'
// countdowns as numbers that have no int value.
TEST_F(HouseAdPanels, HugeTimesInTheSettingsFileShowSaneCountdowns) {
  const std::string path = h.dataDir() + "/" + HouseAdsSettings::kFileName;
  struct Case {
    const char* text;
    const char* countdown;
    const char* closeLabel;
  };
  // 1e30 still fits a float and is cut to 86400, the seconds in a day. 1e39 is beyond a float's
  // range, so the value falls back to the default: 15 s for the video and, for the negative one, 3
  // s for the close button.
  for (Case c : {Case{R"({"rewardedSeconds": 1e30, "interstitialCloseDelay": 1e30})", "Reward in 86400 s", "86400"},
                 Case{R"({"rewardedSeconds": 1e39, "interstitialCloseDelay": 3})", "Reward in 15 s", "3"},
                 Case{R"({"rewardedSeconds": 15, "interstitialCloseDelay": -1e39})", "Reward in 15 s", "3"}}) {
    SCOPED_TRACE(c.text);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load reads it.
    std::ofstream(path, std::ios::trunc) << c.text;
    HouseAdsSettings s = HouseAdsSettings::Load(path);
    s.interstitialMinInterval = 0;
    // The service from SetUp goes first, and the fixture's pointer is replaced right after. The
    // completion counter was subscribed to the old service, so it counts nothing in this test.
    AdService::Remove();
    ads = AdService::InstallNew<HouseAdsService>(s);
    ads->Initialize(true);
    Preload();
    // The 15 passed here is not the length of the video: in the first case the countdown still
    // starts from the 86400 of the settings.
    ads->ShowRewardedVideo(15);
    h.Step(1);
    EXPECT_EQ(TextOf("HouseAds/RewardedVideo/Card/Countdown"), c.countdown);
    ASSERT_TRUE(ads->Close());
    ads->ShowInterstitial(4);
    h.Step(1);
    EXPECT_EQ(TextOf("HouseAds/Interstitial/Close/Label"), c.closeLabel);
    ads->HideAllAds();
    h.Step(1);
  }
}

TEST_F(HouseAdPanels, PressesOnAnOpenPanelNeverReachTheGameBelow) {
  // Without ads the game's button and world both get their presses.
  h.Tap(CenterOf("Canvas/Play"));
  h.Tap({40, 680});
  // These baselines matter: they prove that both spots respond when no ad is up, so unchanged
  // counts later mean the panel took the presses.
  ASSERT_EQ(playClicks, 1);
  ASSERT_EQ(picker->picks, 1);

  for (HouseAdPanel kind : {HouseAdPanel::Interstitial, HouseAdPanel::RewardedVideo}) {
    SCOPED_TRACE(kind == HouseAdPanel::Interstitial ? "interstitial" : "rewarded video");
    Preload();
    if (kind == HouseAdPanel::Interstitial) ads->ShowInterstitial(4);
    else ads->ShowRewardedVideo(15);
    h.Step(1);
    h.Tap(CenterOf("Canvas/Play"));
    h.Tap(CenterOf("Canvas/Menu"));
    h.Tap({40, 680});
    // The same spot is pressed by touch as well, since a panel could block the mouse and still let
    // a finger through.
    h.TouchBegin(1, CenterOf("Canvas/Play"));
    h.Step(1);
    h.TouchEnd(1);
    h.Step(1);
    h.RunSeconds(3.1);  // the interstitial's close button is up now; presses beside it still do nothing
    h.Tap(CenterOf("Canvas/Play"));
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(menuClicks, 0);
    // On the second pass this also shows that the tap which closed the first panel did not fall
    // through to the world.
    EXPECT_EQ(picker->picks, 1);
    EXPECT_EQ(ads->screen().panel, kind) << "a press beside the close button closes nothing";
    std::string panel = kind == HouseAdPanel::Interstitial ? "Interstitial" : "RewardedVideo";
    h.Tap(CenterOf("HouseAds/" + panel + "/Close"));
    // Fatal, because with the panel still open the next tap could not reach the game.
    ASSERT_EQ(ads->screen().panel, HouseAdPanel::None);
    h.Tap(CenterOf("Canvas/Play"));
    EXPECT_EQ(playClicks, 2) << "the game gets its presses back";
    // Back to the baseline, so the second kind of panel is held to the same numbers.
    playClicks = 1;
  }

  // A banner takes only the presses on its strip.
  BannerView view = ads->CreateBannerView();
  ads->ShowBanner(view, 0);
  h.Step(1);
  // Menu is 60 high and sits on the bottom edge, so its centre at y 30 lies under the strip, while
  // Play and the world spot are well above it.
  h.Tap(CenterOf("Canvas/Menu"));
  EXPECT_EQ(menuClicks, 0) << "the strip covers the bottom edge";
  h.Tap(CenterOf("Canvas/Play"));
  h.Tap({40, 680});
  EXPECT_EQ(playClicks, 2);
  EXPECT_EQ(picker->picks, 2);
}

TEST_F(HouseAdPanels, BannerIsOneStripAtTheBottomAndPanelsFitBothOrientations) {
  BannerView view = ads->CreateBannerView();
  ads->ShowBanner(view, 0);
  ads->ShowBanner(view, 2);  // a second request for the same handle
  ads->ShowInterstitial(4);
  struct Case {
    eng::ScreenOrientation orientation;
    float width, height;
  };
  for (Case c : {Case{eng::ScreenOrientation::LandscapeLeft, 1280, 720}, Case{eng::ScreenOrientation::Portrait, 720, 1280}}) {
    SCOPED_TRACE(c.width > c.height ? "landscape" : "portrait");
    // Nothing is shown again after the turn, so the open strip and panel have to lay themselves
    // out anew within the one frame that follows.
    eng::Screen::SetOrientation(c.orientation);  // turned while the ads are up
    h.Step(1);
    GameObject* banners = h.Find("HouseAds/Banners");
    ASSERT_NE(banners, nullptr);
    ASSERT_EQ(banners->transform().childCount(), 1) << "two requests, one strip";
    UiRect strip = RectOf("HouseAds/Banners/Banner " + std::to_string(view.id));
    // The strip takes the full width of the turned screen, 1280 and then 720, but keeps its
    // height.
    EXPECT_EQ(strip, (UiRect{0, 0, c.width, HouseAdsView::kBannerHeight}));
    EXPECT_NE(TextOf("HouseAds/Banners/Banner " + std::to_string(view.id) + "/Text").find("Plane"), std::string::npos);

    EXPECT_EQ(RectOf("HouseAds/Interstitial"), (UiRect{0, 0, c.width, c.height}));
    UiRect card = RectOf("HouseAds/Interstitial/Card");
    EXPECT_GE(card.x, 0);
    EXPECT_GE(card.y, 0);
    EXPECT_LE(card.xMax(), c.width);
    EXPECT_LE(card.yMax(), c.height);
    EXPECT_EQ(card.width > card.height, c.width > c.height) << "the card turns with the screen";
    UiRect close = RectOf("HouseAds/Interstitial/Close");
    EXPECT_LE(close.xMax(), c.width);
    EXPECT_LE(close.yMax(), c.height);
    EXPECT_GT(close.x, c.width / 2);
    EXPECT_GT(close.y, c.height / 2);
    // Being wholly to the right of the card or wholly above it is enough for the two not to
    // overlap.
    EXPECT_TRUE(close.x >= card.xMax() || close.y >= card.yMax()) << "the close button stays clear of the card";
    // The panel is drawn over the strip and over the game's canvas.
    auto over = eng::UiPointer::Raycast(strip.center());
    ASSERT_NE(over, nullptr);
    // The canvas name shows that the ads win over the game's canvas with its sorting order of 100;
    // the path below shows that the hit is the panel and not the strip under it.
    EXPECT_EQ(over->GetComponentInParent<eng::Canvas>()->gameObject().name(), "HouseAds");
    EXPECT_NE(over->Path().find("Interstitial"), std::string::npos) << over->Path();
  }

  // Another handle stacks its strip above the first; hiding a handle removes its strip.
  BannerView second = ads->CreateBannerView();
  ads->ShowBanner(second, 1);
  h.Step(1);
  EXPECT_EQ(RectOf("HouseAds/Banners/Banner " + std::to_string(second.id)).y, HouseAdsView::kBannerHeight);
  ads->HideBanner(view);
  h.Step(1);
  EXPECT_EQ(h.Find("HouseAds/Banners/Banner " + std::to_string(view.id)), nullptr);
  // The remaining strip moves down into the freed place, so positions follow the strips now shown
  // and not the order in which they were created.
  EXPECT_EQ(RectOf("HouseAds/Banners/Banner " + std::to_string(second.id)).y, 0.0f);
}

TEST_F(HouseAdPanels, PanelsStayOverASceneLoadAndGoWhenHidden) {
  BannerView view = ads->CreateBannerView();
  ads->ShowBanner(view, 0);
  ads->ShowRewardedVideo(15);
  h.RunSeconds(2);
  ASSERT_NE(h.Find("HouseAds/RewardedVideo"), nullptr);

  // An ad shown just before a screen change (the loading-screen interstitial) stays up.
  ASSERT_TRUE(h.LoadScene("Other"));
  h.Step(1);
  EXPECT_EQ(ads->screen().panel, HouseAdPanel::RewardedVideo);
  EXPECT_NE(h.Find("HouseAds/RewardedVideo"), nullptr);
  EXPECT_NE(h.Find("HouseAds/Banners/Banner " + std::to_string(view.id)), nullptr) << "the banner is on the new screen";
  // With the 2 s before the load this makes 22 s, past the 15 s of the video, so its clock must
  // keep running across the scene change.
  h.RunSeconds(20);
  ASSERT_TRUE(ads->Close());
  h.Step(1);
  EXPECT_EQ(completed, 1) << "watched to the end across the load";
  EXPECT_EQ(h.Find("HouseAds/RewardedVideo"), nullptr);

  Preload();
  ads->ShowInterstitial(4);
  h.Step(1);
  ASSERT_NE(h.Find("HouseAds/Interstitial"), nullptr);
  ads->HideAllAds();
  h.Step(1);
  EXPECT_EQ(h.Find("HouseAds"), nullptr);

  // The handle made at the start still works after HideAllAds, which takes strips off the screen
  // without ending their handles.
  ads->ShowBanner(view, 0);
  h.Step(1);
  ASSERT_NE(h.Find("HouseAds"), nullptr);
  AdService::Remove();  // a service that goes takes its objects with it
  // The service is gone, so the pointer must not be used again. TearDown calls Remove a second
  // time, which therefore has to work with nothing installed.
  ads = nullptr;
  h.Step(1);
  EXPECT_EQ(h.Find("HouseAds"), nullptr);
}

}  // namespace
}  // namespace kits::test
