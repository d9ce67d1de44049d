// The shipped scripts of assets/scripts/menus/ that make the README's pictures, on a fresh data
// folder with the game's own house ads: the whole run from the consent dialog through the
// menus, a road level driven to its finish, the next level and home to the main menu with the
// new balance; a driving level lost, retried and won, and a mode's last level, as their result
// panels show them.
#include <gtest/gtest.h>

#include <sstream>

#include "MenusFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/services/Services.h"
#include "kits/ads/HouseAdsService.h"

namespace {

class WholeRun : public menustest::MenusTest {
 protected:
  /// A script of assets/scripts/menus/ without its screenshots (pictures need a renderer,
  /// which the tests do without).
  std::string ShippedScript(const std::string& name) {
    std::string path = eng::File::Join(eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "menus"), name);
    auto text = eng::File::ReadAllText(path);
    EXPECT_TRUE(text) << path;
    std::istringstream in(text.value_or(""));
    std::string line, script;
    while (std::getline(in, line))
      if (line.rfind("screenshot ", 0) != 0) script += line + "\n";
    return script;
  }
};

TEST_F(WholeRun, FromTheConsentToTheMainMenuWithTheLevelsReward) {
  game::InstallHouseAds();  // the script closes the house ads' interstitials as a player does
  std::string script = ShippedScript("whole-run.script");
  Load("Consent");
  Run(script);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_EQ(game::SaveData::Instance->Coins, 160);
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 2);
  EXPECT_EQ(game::GameManager::Instance().SelectedVehicle, "City Hatch");
}

// The same run by keys alone: no step taps, presses, swipes or drives for the player.
TEST_F(WholeRun, ByKeysAloneFromTheConsentToAFinishedLevelAndBack) {
  game::InstallHouseAds();
  std::string script = ShippedScript("keys-run.script");
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    std::string step = line.substr(0, line.find(' '));
    EXPECT_TRUE(step != "tap" && step != "press" && step != "swipe" && step != "autopilot") << line;
  }
  Load("Consent");
  Run(script);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_EQ(game::SaveData::Instance->Coins, 160);
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 2);
}

// A driving level started as the script's first line says ("# run: --scene GamePlay --mode M
// --level L", the game's own flags) with the start-up step and the house ads of such a run.
class DirectStart : public WholeRun {
 protected:
  void PlayLevelScript(const std::string& name, int mode, int level) {
    kits::HouseAdsService* houseAds = game::InstallHouseAds();
    houseAds->Initialize(true);
    houseAds->PreloadInterstitial();
    game::RunStartUpStep();
    game::SaveData::Instance->ModesNum = mode;
    game::GameManager::Instance().CurrentLevel = level;
    std::string script = ShippedScript(name);
    std::string runLine = "# run: --scene GamePlay --mode " + std::to_string(mode) + " --level " + std::to_string(level) + "\n";
    ASSERT_EQ(script.rfind(runLine, 0), 0u) << name << " does not start with " << runLine;
    Load("GamePlay");
    Run(script);
  }
};

// The loss pays nothing and raises no counter, the retry's win pays the level's reward once.
TEST_F(DirectStart, ALostLevelRetriedAndWonShowsBothResultPanels) {
  PlayLevelScript("result-panels.script", 2, 1);
  EXPECT_EQ(game::SaveData::Instance->Coins, 160);
  EXPECT_EQ(game::SaveData::Instance->AnimalLevel, 2);
}

// The sixth level of a mode ends on the mode-complete panel with its own reward.
TEST_F(DirectStart, TheLastLevelOfAModeShowsTheModeCompletePanel) {
  PlayLevelScript("mode-complete.script", 5, 6);
  EXPECT_GE(game::SaveData::Instance->Coins, 500);
}

}  // namespace
