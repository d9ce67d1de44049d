// The framing screens on their real scenes: the consent dialog over two launches, the splash
// screen's timing, version and ad requests, the main menu's back key, coin label and links,
// and the cross-promotion panel's rotation and its faulty game lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "../menus/MenusFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "game/core/KVR_CrossPromotion.h"
#include "engine/core/File.h"
#include "game/services/AnalyticsManager.h"
#include "kits/analytics/LocalAnalyticsService.h"
#include "game/core/KVR_SplashScreen.h"
#include "game/core/SaveData.h"
#include "engine/core/Screen.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSystem.h"
#include "engine/ui/Slider.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/StartUp.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using menustest::MenusTest;

// Goes through both links before agreeing, to show that reading them neither closes the dialog nor
// counts as an answer.
TEST_F(MenusTest, ConsentShowsOnFirstLaunchAndAcceptingSkipsItAfterwards) {
  Load("Consent");
  Run("frames 1\nexpect active @Canvas/Consent/Dialog\n"
      "press ConsentScript.openPrivacyPolicy\nexpect link \"https://pebbleroad.example/drive-and-park/privacy\"\n"
      "press ConsentScript.openTermPolicy\nexpect link \"https://pebbleroad.example/drive-and-park/terms\"\n"
      "press ConsentScript.Yes\nframes 1\nexpect scene SplashScreen\n");
  // Despite its name, the key holds 1 once the player has agreed; this stored value lets the next
  // launch pass the dialog by.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("IsFirsttime"), 1);

  Relaunch();
  Load("Consent");
  h->Step(2);
  EXPECT_EQ(Scene(), "SplashScreen");  // straight on: the dialog is never drawn
}

TEST_F(MenusTest, DecliningGoesOnButAsksAgainAtTheNextLaunch) {
  Load("Consent");
  Run("frames 1\npress ConsentScript.No\nframes 1\nexpect scene SplashScreen\n");
  // Declining leaves the key out altogether, so the next launch looks like a first one and asks
  // again.
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("IsFirsttime"));
  Relaunch();
  Load("Consent");
  Run("frames 2\nexpect scene Consent\nexpect active @Canvas/Consent/Dialog\n");
}

TEST_F(MenusTest, DecliningTurnsTheAnalyticsLogOffUntilThePlayerAgrees) {
  // The game's own log in the data folder, from the consent scene to the main menu.
  auto launch = [&]() -> kits::LocalAnalyticsService* {
    // The available flag is static. If it were still true from an earlier launch, the wait below
    // would end before this launch's check had answered.
    game::AnalyticsManager::ResetForNewRun();
    kits::LocalAnalyticsOptions options;
    options.folder = dataDir_;
    auto* local = kits::AnalyticsService::InstallNew<kits::LocalAnalyticsService>(options);
    Load("Consent");
    // The check answers from its worker thread, in real time.
    for (int i = 0; i < 2000 && !game::AnalyticsManager::available; ++i) {
      // Each round gives the worker a millisecond of real time and the game one frame in which to
      // take up the answer. The limit of 2000 rounds makes a check that never answers fail the
      // test instead of hanging it.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h->Step(1);
    }
    // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not compile
    // in a lambda that returns a pointer.
    EXPECT_TRUE(game::AnalyticsManager::available) << "the check never answered";
    EXPECT_TRUE(TryRun("frames 1\nexpect active @Canvas/Consent/Dialog\n").ok);
    return local;
  };
  auto logged = [&] {
    auto text = eng::File::ReadAllText(dataDir_ + "/" + kits::LocalAnalyticsService::kFileName);
    // A missing log file reads as empty text, so the check that an event was not logged holds
    // whether the file is absent or merely lacks the event.
    return text ? *text : std::string();
  };
  kits::LocalAnalyticsService* local = launch();
  // Six seconds are enough for the splash screen, which opens the main menu at five. The menu has
  // to be reached, because mainmenu_started is the event whose absence is checked.
  Run("press ConsentScript.No\nwait 6\nexpect scene MainMenu\n");
  EXPECT_FALSE(local->collectionEnabled());
  EXPECT_EQ(logged().find("mainmenu_started"), std::string::npos) << logged();
  EXPECT_EQ(Count("Initialize true"), 1);  // the house ads go on as before: they collect nothing

  Relaunch();  // asked again, and the log stays off while the dialog is up
  local = launch();
  EXPECT_FALSE(local->collectionEnabled());
  Run("press ConsentScript.Yes\nwait 6\nexpect scene MainMenu\n");
  EXPECT_TRUE(local->collectionEnabled());
  // The same event in the same folder as after the refusal, so agreeing is what lets it through.
  EXPECT_NE(logged().find("mainmenu_started"), std::string::npos);
}

// The times add up from the first frame: 2.9 s is just before the preloads, 3.1 s just after them,
// 4.9 s still on the splash screen and 5.1 s in the main menu. So the wait of three seconds is
// followed by two more before the scene changes.
TEST_F(MenusTest, SplashWithWaitThreeOpensTheMainMenuAtFiveSecondsAfterItsPreloads) {
  Load("SplashScreen");
  h->Step(1);
  EXPECT_EQ(h->Find("Canvas/Version")->GetComponent<eng::Text>()->text, "Version : " + eng::Application::version());
  EXPECT_EQ(game::KVR_SplashScreen::VersionText(), "Version : " + eng::Application::version());
  EXPECT_EQ(Count("Initialize true"), 1);
  EXPECT_TRUE(game::SaveData::Instance);  // the start-up step ran
  h->RunSeconds(2.9);
  EXPECT_EQ(Count("PreloadInterstitial"), 0);
  h->RunSeconds(0.2);
  EXPECT_EQ(Count("PreloadInterstitial"), 1);
  EXPECT_EQ(Count("PreloadRewardedVideo"), 1);
  h->RunSeconds(1.8);  // 4.9 s
  EXPECT_EQ(Scene(), "SplashScreen");
  h->RunSeconds(0.2);
  EXPECT_EQ(Scene(), "MainMenu");
  // The splash's handlers keep the service preloading for the rest of the run.
  ads->InterstitialShown.Raise(1);
  ads->RewardedVideoFailedToShow.Raise();
  // Both counts go from 1 to 2 although the splash scene has been left, so the handlers must not
  // depend on its component being alive.
  EXPECT_EQ(Count("PreloadInterstitial"), 2);
  EXPECT_EQ(Count("PreloadRewardedVideo"), 2);
}

TEST_F(MenusTest, MainMenuRequestsItsAdsSendsItsEventsAndFollowsTheBalance) {
  Load("MainMenu");
  h->Step(1);
  ASSERT_GE(ads->calls.size(), 3u);
  EXPECT_EQ(Count("ShowInterstitial 1"), 1);
  EXPECT_EQ(Count("ShowBanner #1 1"), 1);
  EXPECT_EQ(Events("mainmenu_started"), 1);
  // The coins are written straight into the record, with no save and no call to the menu. The
  // label has to pick the new balance up by itself within a frame.
  game::SaveData::Instance->Coins = 1234;
  Run("frames 1\nexpect text @KVR_MainMenu.Coins \"1234\"\n");
  game::SaveData::Instance->Coins = 1300;  // a reward counted up elsewhere
  Run("frames 1\nexpect text @Canvas/TopBar/Coins/Amount \"1300\"\n"
      "press KVR_MainMenu.ShowRateUs\nexpect link \"https://store.pebbleroad.example/apps/details?id=" +
      eng::Application::identifier() + "\"\n"
      "press KVR_MainMenu.MoreFunBtn\nexpect link \"https://store.pebbleroad.example/apps/developer?id=PebbleRoadStudio\"\n"
      "press KVR_MainMenu.PlayBtn\nframes 1\nexpect scene LevelSelection\n");
  // Sent once, on leaving through PlayBtn.
  EXPECT_EQ(Events("mainmenu_end"), 1);
}

TEST_F(MenusTest, ALinkNoBrowserTakesShowsItsAddressOnThePanel) {
  // Makes opening a link fail, which is the condition for the panel to appear. The setting
  // outlives scene loads, so it covers all the rows below and is switched back on before the last
  // check.
  eng::Application::SetHeadlessBrowser(false);
  struct Link {
    const char* scene;
    const char* button;  // the pressed operation
    std::string address;
  };
  const std::string store = "https://store.pebbleroad.example/apps/";
  const Link links[] = {
      {"Consent", "ConsentScript.openPrivacyPolicy", "https://pebbleroad.example/drive-and-park/privacy"},
      {"Consent", "ConsentScript.openTermPolicy", "https://pebbleroad.example/drive-and-park/terms"},
      {"MainMenu", "KVR_MainMenu.ShowRateUs", store + "details?id=" + eng::Application::identifier()},
      {"MainMenu", "KVR_MainMenu.MoreFunBtn", store + "developer?id=PebbleRoadStudio"},
      {"MainMenu", "KVR_CrossPromotion.OpenPromoGame", store + "details?id=com.pebbleroad.highwayhero"},
  };
  for (const Link& l : links) {
    SCOPED_TRACE(l.button);
    Load(l.scene);
    // The wait of 1.1 s matters for OpenPromoGame: the first promoted game appears at one second,
    // and it is Highway Hero, whose address the last row expects. The panel must be closed before
    // the press and close again on Ok.
    Run("wait 1.1\nexpect inactive @Canvas/LinkPanel/Panel\npress " + std::string(l.button) +
        "\nframes 1\nexpect active @Canvas/LinkPanel/Panel\n"
        "expect text @Canvas/LinkPanel/Panel/Card/Address \"" + l.address + "\"\n"
        "tap @Canvas/LinkPanel/Panel/Card/Ok\nframes 1\nexpect inactive @Canvas/LinkPanel/Panel\n");
  }
  // With a browser the link simply opens.
  eng::Application::SetHeadlessBrowser(true);
  // Runs on the main menu that the last row left loaded, with the panel closed by its Ok.
  Run("press KVR_MainMenu.ShowRateUs\nframes 1\nexpect inactive @Canvas/LinkPanel/Panel\n");
}

TEST_F(MenusTest, ARunThatCannotSaveSaysSoOnTheMainMenu) {
  Load("MainMenu");
  // The normal case first: a run that can save shows no notice, so the notice further down is due
  // to the blocked path.
  Run("frames 1\nexpect inactive @Canvas/SaveNotice\n");
  // A folder where the save file belongs: the run plays on but keeps nothing, and says why.
  Relaunch();
  // Clears whatever the first run left at this path. With a file still there, the directory of the
  // same name could not be created.
  std::filesystem::remove_all(dataDir_ + "/SavedGame.json");
  std::filesystem::create_directory(dataDir_ + "/SavedGame.json");
  Load("MainMenu");
  // The notice must give the cause as well as the consequence, so the whole sentence is compared,
  // including the reason in brackets.
  Run("frames 1\nexpect active @Canvas/SaveNotice\n"
      "expect text @Canvas/SaveNotice/Reason \"Your coins and levels will not be kept: the save file could not be "
      "read (it is a directory).\"\n");
}

// On the desktop Escape presses the menu's QUIT (its back) and the dialogue's NO; on a phone the
// back key asks by the menu's own rule.
TEST_F(MenusTest, TheBackKeyAsksToQuit) {
  Load("MainMenu");
  Run("frames 1\nkey Escape\nexpect active @Canvas/ExitDialogue\nkey Escape\nexpect inactive @Canvas/ExitDialogue\n");
  // The first Escape opens the dialogue and the second answers NO, so the pair must not end the
  // game.
  EXPECT_FALSE(eng::Application::quitRequested());
  eng::Application::SetPlatform(eng::RuntimePlatform::Android);
  Run("key Escape\nexpect active @Canvas/ExitDialogue\npress KVR_MainMenu.HideExitDialogue\n"
      "expect inactive @Canvas/ExitDialogue\n");
  EXPECT_FALSE(eng::Application::quitRequested());
  // The dialogue is opened once more and confirmed; Exit is the one step in this test that may
  // request quitting.
  Run("key Escape\npress KVR_MainMenu.Exit\n");
  EXPECT_TRUE(eng::Application::quitRequested());
}

// Covers one full round of the four games and the return to the first, and presses the link at
// each stop so that it cannot lag behind the banner.
TEST_F(MenusTest, PromotionShowsTheNextGameEveryFiveSecondsAndOpensTheOneOnShow) {
  Load("MainMenu");
  const auto& games = game::KVR_CrossPromotion::PromoGames;
  h->Step(1);
  ASSERT_EQ(games.size(), 4u);
  EXPECT_EQ(games[0].Name, "Highway Hero");
  EXPECT_EQ(games[0].Icon, "CrossPromotion/Icons/PebbleRoadStudio/com.pebbleroad.highwayhero");
  // The panel holds the text of the list it shows, as the resource has it.
  auto list = eng::Resources::LoadText("CrossPromotion/Developers/PebbleRoadStudio");
  ASSERT_TRUE(list);
  // Compared with the resource itself, so the text kept in the scene cannot drift away from the
  // list that is loaded.
  EXPECT_EQ(h->Find("CrossPromotion")->GetComponent<game::KVR_CrossPromotion>()->DeveloperFile, *list);
  auto shown = [&] { return h->Find("Canvas/Promotion/Banner/Name")->GetComponent<eng::Text>()->text; };
  EXPECT_EQ(shown(), "");
  // Game k (from 0) appears at 1 + 5k seconds and stays for five.
  for (int k = 0; k <= 4; ++k) {
    // Runs up to a point 0.05 s after the change, measured from the clock so that rounding to
    // whole frames does not add up. For k = 1 the target is 6.05 s; for k = 4 it is 21.05 s, where
    // k % 4 is 0 and the first game is back.
    h->RunSeconds(1 + 5.0 * k - eng::Time::timeAsDouble() + 0.05);
    const game::Games& g = games[k % 4];
    EXPECT_EQ(shown(), g.Name) << "at " << eng::Time::time() << " s";
    EXPECT_EQ(h->Find("Canvas/Promotion/Banner/Icon")->GetComponent<eng::Image>()->sprite, g.Icon);
    Run("press KVR_CrossPromotion.OpenPromoGame\nexpect link \"https://store.pebbleroad.example/apps/details?id=" +
        g.BundleID + "\"\n");
  }
}

// Points the game at an assets folder of its own inside the data folder, so a test can supply a
// faulty list without touching the shipped one. SetUp prepares the icon for com.test.one but no
// list; a test writes that with List or leaves it out.
class PromotionList : public MenusTest {
 protected:
  std::string assets_;
  std::string shipped_;
  void SetUp() override {
    MenusTest::SetUp();
    shipped_ = eng::Application::assetsPath();
    assets_ = dataDir_ + "/assets";
    std::filesystem::create_directories(assets_ + "/resources/CrossPromotion/Developers");
    std::filesystem::create_directories(assets_ + "/pictures/CrossPromotion/Icons/Test");
    // The content is no real picture, and the valid list below still loads: having an icon means
    // that the file exists.
    std::ofstream(assets_ + "/pictures/CrossPromotion/Icons/Test/com.test.one.png") << "png";
    eng::Application::SetAssetsPath(assets_);
  }
  void TearDown() override {
    // The assets path belongs to the application, not to the fixture, so leaving it changed would
    // send later tests to this folder.
    eng::Application::SetAssetsPath(shipped_);
    MenusTest::TearDown();
  }
  // Opening the stream empties an existing file, so a new list replaces the previous one.
  void List(const std::string& xml) {
    std::ofstream(assets_ + "/resources/CrossPromotion/Developers/Test.xml") << xml;
  }
};

TEST_F(PromotionList, AFaultyListLogsOneLineAndLeavesNoGames) {
  const std::string one = "<game><name>One</name><bundleid>com.test.one</bundleid><appid>1</appid></game>";
  struct Case {
    const char* what;
    std::string xml;  // empty: no file
    std::string fault;
  } cases[] = {
      {"missing", "", "the list is missing"},
      {"malformed", "<games>" + one, "not well formed"},
      {"empty", "<games></games>", "the list names no games"},
      {"no bundle id", "<games><game><name>One</name><appid>1</appid></game></games>", "game 1 has no <bundleid>"},
      {"missing icon", "<games>" + one + "<game><name>Two</name><bundleid>com.test.two</bundleid><appid>2</appid></game></games>",
       "game 2 (com.test.two) has no icon"},
  };
  for (const Case& c : cases) {
    // Removes the previous case's list, so that a case without XML really has no file. Removing a
    // file that is not there is no error.
    std::filesystem::remove(assets_ + "/resources/CrossPromotion/Developers/Test.xml");
    if (!c.xml.empty()) List(c.xml);
    // The log is emptied per case, because the check below expects exactly one line for this load.
    h->ClearLog();
    EXPECT_FALSE(game::KVR_CrossPromotion::LoadGames("Test")) << c.what;
    // Holds for the missing icon too, where game 1 is complete and game 2 is at fault: one bad
    // entry rejects the whole list instead of leaving a shorter one.
    EXPECT_TRUE(game::KVR_CrossPromotion::PromoGames.empty()) << c.what;
    EXPECT_EQ(h->LogCount("Cross promotion: CrossPromotion/Developers/Test: "), 1) << c.what;
    EXPECT_TRUE(h->LogContains(c.fault)) << c.what << ": " << (h->log().empty() ? "" : h->log().back().text);
  }
  // The counterpart to the faults: the same entry loads once the list is complete, and an XML
  // declaration and a comment before the root element do no harm.
  List("<?xml version=\"1.0\"?><!-- the list --><games>" + one + "</games>");
  EXPECT_TRUE(game::KVR_CrossPromotion::LoadGames("Test"));
  ASSERT_EQ(game::KVR_CrossPromotion::PromoGames.size(), 1u);
  EXPECT_EQ(game::KVR_CrossPromotion::PromoGames[0].AppID, "1");
}

TEST_F(PromotionList, WithoutItsListTheMainMenuHidesThePanelAndStillWorks) {
  // The shipped scenes, but no list for the panel's account.
  std::filesystem::copy(shipped_ + "/scenes", assets_ + "/scenes");
  // The whole assets path is redirected, so the menu needs its scenes and prefabs copied here.
  // Plain copy takes the files directly inside a folder; recursive brings the subfolders as well.
  // The resources are not copied, which is what leaves the panel without its list.
  std::filesystem::copy(shipped_ + "/prefabs", assets_ + "/prefabs", std::filesystem::copy_options::recursive);
  Load("MainMenu");
  Run("wait 2\nexpect inactive @Canvas/Promotion\npress KVR_MainMenu.PlayBtn\nframes 1\nexpect scene LevelSelection\n");
  // One line in spite of two seconds of frames: the fault is reported once and not again while the
  // menu runs.
  EXPECT_EQ(h->LogCount("Cross promotion: "), 1);
}

TEST_F(MenusTest, SettingsKeepTheirChoicesAndResetOnlyAfterConfirming) {
  // Creates the record before any scene is loaded, so the coins and the level can be set and saved
  // for the reset to clear.
  game::RunStartUpStep();
  game::SaveData::Instance->Coins = 700;
  game::SaveData::Instance->VehicleLevel = 4;
  game::KVR_SaveLoad::SaveProgress();
  // Stored up front to show later that resetting the progress does not touch the consent answer.
  eng::PlayerPrefs::SetInt("IsFirsttime", 1);
  Load("MainMenu");
  Run("frames 1\npress SettingsPanel.Open\nexpect active @Canvas/Settings\nexpect text @Canvas/Settings/Card/Fullscreen \"FULLSCREEN: OFF\"\n"
      "press SettingsPanel.ToggleFullscreen\nexpect text @Canvas/Settings/Card/Fullscreen \"FULLSCREEN: ON\"\n");
  EXPECT_TRUE(eng::Screen::fullScreen());
  EXPECT_EQ(eng::PlayerPrefs::GetInt("Fullscreen"), 1);
  // The slider's fraction is stored as a whole percentage, 0.25 as 25, and reaches the effects bus
  // at once, without closing the panel.
  h->Find("Canvas/Settings/Card/Sound")->GetComponent<eng::Slider>()->SetValue(0.25f);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("SoundVolume"), 25);
  EXPECT_FLOAT_EQ(eng::AudioSystem::busVolume(eng::AudioBus::Effects), 0.25f);
  EXPECT_FLOAT_EQ(eng::AudioSystem::busVolume(eng::AudioBus::Music), 1.0f) << "the sound volume leaves the music alone";
  h->Find("Canvas/Settings/Card/Music")->GetComponent<eng::Slider>()->SetValue(0.5f);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("MusicVolume"), 50);
  EXPECT_FLOAT_EQ(eng::AudioSystem::busVolume(eng::AudioBus::Music), 0.5f);
  // The reverse check: moving the music slider must not disturb the effects volume set before.
  EXPECT_FLOAT_EQ(eng::AudioSystem::busVolume(eng::AudioBus::Effects), 0.25f);

  Run("press SettingsPanel.AskReset\nexpect active @Canvas/Settings/ResetConfirm\npress SettingsPanel.CancelReset\n"
      "expect inactive @Canvas/Settings/ResetConfirm\n");
  // Asking and then cancelling must leave the record as it was; the coins go only after
  // ConfirmReset.
  EXPECT_EQ(game::SaveData::Instance->Coins, 700);
  Run("press SettingsPanel.AskReset\npress SettingsPanel.ConfirmReset\nframes 1\nexpect text @KVR_MainMenu.Coins \"0\"\n"
      "press SettingsPanel.Close\nexpect inactive @Canvas/Settings\n");
  // Back from 4 to the default level, so the reset covers the levels and not just the coins shown
  // on the menu.
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 1);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("IsFirsttime"), 1);  // the consent answer stays

  // The next launch reads the reset record and applies the stored settings.
  eng::Screen::SetFullScreen(false);
  Relaunch();
  EXPECT_FLOAT_EQ(eng::AudioSystem::busVolume(eng::AudioBus::Effects), 0.25f) << "a run hears the stored volumes from its start";
  EXPECT_FLOAT_EQ(eng::AudioSystem::busVolume(eng::AudioBus::Music), 0.5f);
  Load("MainMenu");
  h->Step(1);
  EXPECT_EQ(game::SaveData::Instance->Coins, 0);
  // Full screen was switched off before the relaunch, so true here can only come from the stored
  // setting.
  EXPECT_TRUE(eng::Screen::fullScreen());
  // Puts the screen back, since its state is not tied to this fixture.
  eng::Screen::SetFullScreen(false);
}

}  // namespace
