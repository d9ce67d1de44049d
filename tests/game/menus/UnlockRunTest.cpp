// The shipped unlock script (assets/scripts/menus/unlock-parking-jam.script) with the game's
// own house ads: five rewarded videos watched on the level selection's unlock panel open
// the parking-jam mode, which then starts.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/services/Services.h"
#include "kits/ads/IAdService.h"

namespace {

// Runs shipped menu scripts on the level selection and the main menu, then checks what they left
// in the save record and the game manager. Each test reads its script from the assets folder,
// stops with the path if the file cannot be read, loads the scene the script begins on and runs
// it. The tests that watch videos install the house ads and start preloading before the scene
// loads, so the script finds the ad service running.
class UnlockRun : public menustest::MenusTest {};

TEST_F(UnlockRun, FiveHouseAdVideosUnlockTheParkingJamModeAndItPlays) {
  game::InstallHouseAds();
  // As a run started on this screen does: the service initialised and a video loading.
  kits::AdService::Instance()->Initialize(true);
  kits::AdService::Instance()->PreloadRewardedVideo();
  std::string path = eng::File::Join(
      eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "menus"), "unlock-parking-jam.script");
  auto text = eng::File::ReadAllText(path);
  // Stops the test here, since Run dereferences the text below.
  ASSERT_TRUE(text) << path;
  Load("LevelSelection");
  Run(*text);
  EXPECT_EQ(Scene(), "ParkingJamMode");
  EXPECT_TRUE(game::SaveData::Instance->Mode7);
  EXPECT_TRUE(game::SaveData::Instance->ParkingJamFirstTrial);
  // The count of watched videos is back at zero once the mode is unlocked.
  EXPECT_EQ(game::GameManager::Instance()._CarEscapeModevideosCount, 0);
}

}  // namespace

namespace {

class DailyRun : public menustest::MenusTest {};

TEST_F(DailyRun, ANewPlayerClaimsTheFirstDayOnTheMainMenu) {
  std::string path = eng::File::Join(
      eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "menus"), "daily-reward.script");
  auto text = eng::File::ReadAllText(path);
  ASSERT_TRUE(text) << path;
  Load("MainMenu");
  Run(*text);
  ASSERT_TRUE(game::SaveData::Instance->dailyRewardsData);
  // A fatal check, because the next lines index into the list.
  ASSERT_EQ(game::SaveData::Instance->dailyRewardsData->rewards.size(), 7u);
  EXPECT_TRUE(game::SaveData::Instance->dailyRewardsData->rewards[0].isClaimed);
  // One claim marks one day: the second stays open.
  EXPECT_FALSE(game::SaveData::Instance->dailyRewardsData->rewards[1].isClaimed);
}

}  // namespace

namespace {

class StoreRun : public menustest::MenusTest {};

TEST_F(StoreRun, TwoHouseAdVideosPayTheFirstPackOnTheMainMenu) {
  game::InstallHouseAds();
  kits::AdService::Instance()->Initialize(true);
  kits::AdService::Instance()->PreloadRewardedVideo();
  std::string path = eng::File::Join(
      eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "menus"), "coin-store.script");
  auto text = eng::File::ReadAllText(path);
  ASSERT_TRUE(text) << path;
  Load("MainMenu");
  Run(*text);
  EXPECT_EQ(game::SaveData::Instance->Coins, 200);
  // The two videos are used up by the payout, leaving nothing counted.
  EXPECT_EQ(game::GameManager::Instance()._videosCount1, 0);
}

}  // namespace
