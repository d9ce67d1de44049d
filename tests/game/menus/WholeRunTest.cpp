// The shipped scripts of assets/scripts/menus/ that make the README's pictures, on a fresh data
// folder with the game's own house ads: the whole run from the consent dialog through the
// menus, a road level driven to its finish, the next level and home to the main menu with the
// new balance; and a driving level lost, retried and won, as its result panels show it.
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
  EXPECT_EQ(game::SaveData::Instance->Coins, 100);
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 2);
  EXPECT_EQ(game::GameManager::Instance().SelectedVehicle, "City Hatch");
}

// Started as its first line says (--scene GamePlay --mode 2 --level 1): the loss pays nothing
// and raises no counter, the retry's win pays the level's reward once.
TEST_F(WholeRun, ALostLevelRetriedAndWonShowsBothResultPanels) {
  kits::HouseAdsService* houseAds = game::InstallHouseAds();
  houseAds->Initialize(true);
  houseAds->PreloadInterstitial();
  game::RunStartUpStep();
  game::SaveData::Instance->ModesNum = 2;
  game::GameManager::Instance().CurrentLevel = 1;
  std::string script = ShippedScript("result-panels.script");
  ASSERT_EQ(script.rfind("# run: --scene GamePlay --mode 2 --level 1\n", 0), 0u) << script;
  Load("GamePlay");
  Run(script);
  EXPECT_EQ(game::SaveData::Instance->Coins, 100);
  EXPECT_EQ(game::SaveData::Instance->AnimalLevel, 2);
}

}  // namespace
