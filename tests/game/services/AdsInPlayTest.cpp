// Interstitials around the real driving and menu screens with the game's house ads: what a
// player meets when a level ends, when they pause, and on the way from the main menu.
#include <gtest/gtest.h>

#include "../menus/MenusFixture.h"
#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/services/KVR_AdsManager.h"
#include "engine/ui/Text.h"
#include "game/core/RegisterCore.h"
#include "game/services/Services.h"
#include "kits/ads/HouseAdsService.h"
#include "kits/ads/HousePromotion.h"

namespace {

using kits::HouseAdPanel;

class AdsInPlay : public menustest::MenusTest {
 protected:
  /// House ads as the game installs them, with the interval between interstitials given.
  kits::HouseAdsService* InstallAds(float minInterval) {
    kits::HouseAdsSettings s;
    s.interstitialMinInterval = minInterval;
    s.promotions = {"Formula"};
    s.seed = 7;
    house = kits::AdService::InstallNew<kits::HouseAdsService>(s);
    house->Initialize(true);
    house->PreloadInterstitial();
    return house;
  }
  /// Road level 1 started directly, as `--scene GamePlay --mode 1 --level 1` does.
  void StartRoadLevel() {
    game::RunStartUpStep();
    game::SaveData::Instance->ModesNum = 1;
    game::GameManager::Instance().CurrentLevel = 1;
    Load("GamePlay");
    h->Step(2);
  }
  bool Active(const std::string& path) const {
    eng::GameObject* go = h->Find(path);
    return go && go->activeInHierarchy();
  }
  /// A player's click on the button bound to Type.Method: down, a frame, up (the click).
  void Click(const std::string& type, const std::string& method) {
    auto p = eng::Automation::FindBinding(type, method, nullptr);
    ASSERT_TRUE(p) << type << "." << method;
    h->Tap(*p);
  }
  HouseAdPanel Panel() const { return house->screen().panel; }

  kits::HouseAdsService* house = nullptr;
};

// RETRY clicked on the failed panel around the moment its interstitial is due (5 s after the
// panel: 2 s, then 3 s with its buttons usable): when the click wins, the new level starts with no advert over it; when the advert
// came first, it took the click and the failed panel is still there beneath it.
TEST_F(AdsInPlay, RetryAroundTheFailureAdvertNeverLeavesTheAdvertOverTheNewLevel) {
  InstallAds(0);
  StartRoadLevel();
  const char* failed = "GameController/Canvas/LevelFailed";
  int retriedIntoAnAdRequest = 0, advertTookTheClick = 0;
  // The click lands on the second frame of the tap; sweep it across the frame of the request.
  for (int offset = -3; offset <= 3; ++offset) {
    house->HideAllAds();
    house->PreloadInterstitial();
    h->Step(2);
    game::GameManager::Instance().GameLoose(0);
    ASSERT_TRUE(h->RunUntil([&] { return Active(failed); })) << offset;
    const double shown = eng::Time::realtimeSinceStartup();
    auto retry = eng::Automation::FindBinding("KVR_GameController", "RetryLevel", nullptr);
    ASSERT_TRUE(retry);
    while (eng::Time::realtimeSinceStartup() - shown < 5.0 - (1 - offset) * eng::Harness::kFrame) h->Step();
    h->ClearLog();
    h->Tap(*retry);
    h->Step(3);
    bool requested = h->LogContains("Show Ad Called");
    if (!Active(failed)) {
      // The new level: running, and nothing covers it.
      EXPECT_EQ(Panel(), HouseAdPanel::None) << "offset " << offset;
      EXPECT_TRUE(game::GameManager::Instance().LevelInPlay()) << offset;
      if (requested) ++retriedIntoAnAdRequest;
    } else {
      EXPECT_EQ(Panel(), HouseAdPanel::Interstitial) << "offset " << offset << ": only the advert takes a click";
      ++advertTookTheClick;
      house->HideAllAds();
      h->Step();
      Click("KVR_GameController", "RetryLevel");
      h->Step(2);
      EXPECT_FALSE(Active(failed)) << offset;
    }
  }
  // The sweep met both orders, the click in the very frame of the request included.
  EXPECT_GE(retriedIntoAnAdRequest, 1);
  EXPECT_GE(advertTookTheClick, 1);
}

// No interstitial comes up while a level is being driven; the pause button's does, over the
// stopped game.
TEST_F(AdsInPlay, OnlyThePauseInterstitialComesUpDuringALevel) {
  InstallAds(0);
  StartRoadLevel();
  h->RunSeconds(1);
  ASSERT_TRUE(game::GameManager::Instance().LevelInPlay());
  game::KVR_AdsManager::ShowInterstitial(game::AdPlacement::OnSuccess, "Game Play - Level : 1");
  h->Step();
  EXPECT_EQ(Panel(), HouseAdPanel::None);
  EXPECT_FALSE(h->LogContains("Show Ad Called"));

  Click("KVR_GameController", "PauseGame");
  EXPECT_EQ(Panel(), HouseAdPanel::Interstitial);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_TRUE(h->LogContains("Show Ad Called ----------> Sequence ID : "));
}

// The pause button's interstitial takes every key and click; the throttle held through it
// drives nothing after it closes and the game resumes, until it is pressed afresh.
TEST_F(AdsInPlay, APausedGamesAdvertTakesTheInputAndAHeldKeyIsNoFreshPressAfterIt) {
  InstallAds(0);
  StartRoadLevel();
  h->RunSeconds(1);
  auto resume = eng::Automation::FindBinding("KVR_GameController", "ResumeGame", nullptr);
  Click("KVR_GameController", "PauseGame");
  ASSERT_EQ(Panel(), HouseAdPanel::Interstitial);
  if (!resume) resume = eng::Automation::FindBinding("KVR_GameController", "ResumeGame", nullptr);
  // What the game's scripts read in each frame.
  bool sawW = false, sawDown = false;
  h->engine().AddHook(eng::FramePhase::AfterUpdate, [&] {
    sawW = sawW || eng::Input::GetKey("W");
    sawDown = sawDown || eng::Input::GetKeyDown("W");
  });
  h->HoldKey("W", true);
  h->HoldKey("UpArrow", true);
  h->Step(2);
  EXPECT_FALSE(sawW);
  EXPECT_FALSE(sawDown);
  if (resume) {
    h->Tap(*resume);  // lands on the advert
    EXPECT_EQ(eng::Time::timeScale(), 0);
  }
  h->RunSeconds(house->settings().interstitialCloseDelay + 0.1);
  Click("HouseAdPanel", "Close");
  EXPECT_EQ(Panel(), HouseAdPanel::None);
  Click("KVR_GameController", "ResumeGame");
  ASSERT_EQ(eng::Time::timeScale(), 1);

  eng::GameObject* car = eng::GameObject::FindWithTag("Player");
  ASSERT_TRUE(car);
  eng::Vec3 before = car->transform().position();
  h->RunSeconds(1.5);
  EXPECT_FALSE(sawW);
  EXPECT_FALSE(sawDown);
  // Without the throttle the car only rolls as it was (the same 1.5 s with no key at all).
  const float heldThrough = (car->transform().position() - before).Magnitude();

  h->HoldKey("W", false);
  h->HoldKey("UpArrow", false);
  h->Step();
  h->HoldKey("W", true);
  h->HoldKey("UpArrow", true);
  h->Step();
  EXPECT_TRUE(sawDown);
  eng::Vec3 pressed = car->transform().position();
  h->RunSeconds(1.5);
  const float fresh = (car->transform().position() - pressed).Magnitude();
  EXPECT_GT(fresh, heldThrough + 2.0f) << "held through the advert " << heldThrough << " m, pressed afresh " << fresh << " m";
}

// The house ads keep one interval between interstitials for the whole run, whatever screen
// asks: PLAY pressed right after the main menu's advert brings no second one on the mode
// selection; once the interval has run out, the next screen's request shows.
TEST_F(AdsInPlay, ThePlayPathGetsNoSecondAdvertWithinTheInterval) {
  InstallAds(30);
  game::RunStartUpStep();
  h->RunSeconds(1);  // the preload
  Load("MainMenu");
  h->Step(2);
  ASSERT_EQ(Panel(), HouseAdPanel::Interstitial);
  h->RunSeconds(house->settings().interstitialCloseDelay + 0.1);
  Click("HouseAdPanel", "Close");
  house->PreloadInterstitial();
  h->RunSeconds(1);
  h->ClearLog();
  Click("KVR_MainMenu", "PlayBtn");
  h->Step(3);
  ASSERT_EQ(Scene(), "LevelSelection");
  EXPECT_TRUE(h->LogContains("Show Ad Called ----------> Sequence ID : ")) << "the screen still asks";
  EXPECT_EQ(Panel(), HouseAdPanel::None);

  h->RunSeconds(30);
  Load("MainMenu");
  h->Step(2);
  EXPECT_EQ(Panel(), HouseAdPanel::Interstitial);
}

// The house ads advertise what the player has not opened yet, never the mode being played,
// and the studio's other games once everything is open; the banner over a road level does not
// offer road vehicles, and the game's own settings leave the run's first minute free and keep
// three minutes between interstitials.
TEST_F(AdsInPlay, TheAdsPromoteWhatIsNotOpenedYetAndLeaveTheFirstMinuteFree) {
  kits::HouseAdsService* service = game::InstallHouseAds();
  EXPECT_GE(service->settings().quietStartSeconds, 60);
  EXPECT_GE(service->settings().interstitialMinInterval, 180);
  service->Initialize(true);
  StartRoadLevel();
  using V = std::vector<std::string>;
  EXPECT_EQ(game::AdPromotions(), (V{"Animal", "Plane", "Parking", "Formula", "Army", "Parking Jam"}));
  game::KVR_AdsManager::ShowBanner(game::AdPlacement::Gameplay, "Gameplay");
  h->Step(2);
  std::string banner;
  for (eng::Text* t : eng::GameObject::FindObjectsOfType<eng::Text>())
    if (t->text.find("free in this game") != std::string::npos) banner = t->text;
  EXPECT_EQ(banner, "Play Animal - free in this game!");

  game::SaveData& s = *game::SaveData::Instance;
  s.Mode2 = s.Mode3 = s.Mode4 = s.Mode5 = s.Mode6 = true;
  EXPECT_EQ(game::AdPromotions(), V{"Parking Jam"});
  s.ModesNum = 3;  // in a level of a mode the player opened: still only what is not open
  EXPECT_EQ(game::AdPromotions(), V{"Parking Jam"});
  s.Mode7 = true;
  EXPECT_EQ(game::AdPromotions(), V{kits::kStudioGames});
  h->Step(2);
  for (eng::Text* t : eng::GameObject::FindObjectsOfType<eng::Text>())
    if (t->text.find("studio") != std::string::npos) banner = t->text;
  EXPECT_EQ(banner, "More games from our studio: see MORE GAMES on the main menu");
}

}  // namespace
