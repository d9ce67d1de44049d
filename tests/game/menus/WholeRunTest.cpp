// The shipped whole-run script (assets/scripts/menus/whole-run.script) on a fresh data
// folder with the game's own house ads: from the consent dialog through the menus, a road
// level driven to its finish, the next level and home to the main menu with the new balance.
#include <gtest/gtest.h>

#include <sstream>

#include "MenusFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/services/Services.h"

namespace {

class WholeRun : public menustest::MenusTest {};

TEST_F(WholeRun, FromTheConsentToTheMainMenuWithTheLevelsReward) {
  game::InstallHouseAds();  // the script closes the house ads' interstitials as a player does
  std::string path = eng::File::Join(eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "menus"),
                                     "whole-run.script");
  auto text = eng::File::ReadAllText(path);
  ASSERT_TRUE(text) << path;
  // Pictures need a renderer, which the tests do without.
  std::istringstream in(*text);
  std::string line, script;
  while (std::getline(in, line))
    if (line.rfind("screenshot ", 0) != 0) script += line + "\n";
  Load("Consent");
  Run(script);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_EQ(game::SaveData::Instance->Coins, 100);
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 2);
  EXPECT_EQ(game::GameManager::Instance().SelectedVehicle, "City Hatch");
}

}  // namespace
