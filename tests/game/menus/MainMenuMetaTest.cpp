// The meta-game on the real main menu: coins credited there (a daily coin reward, a paid store
// pack) fly to the balance display while it counts the grant up; the day cards' pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Screen.h"
#include "engine/render/Png.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SaveData.h"
#include "game/menus/CoinsCounter.h"
#include "game/menus/CoinsStoreManager.h"
#include "game/menus/KVR_DailyRewards.h"
#include "game/core/VehicleCatalogue.h"
#include "game/core/GameManager.h"
#include "game/services/Services.h"
#include "kits/ads/IAdService.h"
#include "kits/collect/CollectAnimation.h"

namespace {

class MainMenuMeta : public menustest::MenusTest {
 protected:
  /// Runs until every thrown icon has reached the display and the count-up has ended; the
  /// balance text read on each frame never goes above the record's balance.
  void LandAll(int balance) {
    kits::CollectAnimation* kit = kits::CollectAnimation::instance();
    ASSERT_TRUE(kit);
    ASSERT_GT(kit->launched(), 0) << "no coin flew";
    EXPECT_GT(kit->inFlight(), 0);
    game::CoinsCounter* counter = game::CoinsCounter::instance.Get();
    ASSERT_TRUE(counter);
    eng::Text* amount = h->Find("Canvas/TopBar/Coins/Amount")->GetComponent<eng::Text>();
    std::vector<int> shown{std::stoi(amount->text)};
    ASSERT_TRUE(h->RunUntil([&] {
      if (int now = std::stoi(amount->text); now != shown.back()) shown.push_back(now);
      return kit->inFlight() == 0 && counter->addCointList.empty();
    }));
    // Counted up from 0 to the grant, then the balance: never back down, never above it.
    EXPECT_GT(shown.size(), 10u);
    for (size_t i = 2; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "step " << i;
    EXPECT_LE(*std::max_element(shown.begin(), shown.end()), balance);
    EXPECT_EQ(kit->arrived(), kit->launched());
    EXPECT_EQ(amount->text, std::to_string(balance));
    // The icons are gone from the scene once they landed.
    EXPECT_EQ(h->Find("Canvas/CoinFlight")->transform().childCount(), 1);  // its pop position
  }
};

TEST_F(MainMenuMeta, ADailyCoinRewardFliesItsCoinsToTheBalance) {
  Load("MainMenu");
  Run("frames 2\n");
  ASSERT_TRUE(game::SaveData::Instance);
  game::SaveData::Instance->Coins = 40;
  Run("press KVR_DailyRewards.ShowDailyRewardsPanel\nframes 1\npress KVR_DailyRewards.ClaimReward\nframes 1\n");
  EXPECT_EQ(game::SaveData::Instance->Coins, 140);
  LandAll(140);
}

TEST_F(MainMenuMeta, APaidStorePackFliesItsCoinsToTheBalance) {
  Load("MainMenu");
  Run("frames 2\npress MenuPanel.Open\nframes 1\nexpect active @Canvas/CoinStore\n");
  for (int video = 0; video < 2; ++video) {
    Run("press CoinsStoreManager.ShowRewardedVideo 0\n");
    ads->RewardedVideoCompleted.Raise();
  }
  EXPECT_EQ(game::SaveData::Instance->Coins, 200);
  Run("frames 1\n");
  LandAll(200);
}

TEST_F(MainMenuMeta, ABalanceNearTheCeilingStopsThereOnADailyRewardAndAStorePack) {
  Load("MainMenu");
  Run("frames 2\n");
  game::SaveData::Instance->Coins = INT_MAX - 50;
  Run("press KVR_DailyRewards.ShowDailyRewardsPanel\nframes 1\npress KVR_DailyRewards.ClaimReward\nframes 1\n");
  EXPECT_EQ(game::SaveData::Instance->Coins, INT_MAX);
  game::SaveData::Instance->Coins = INT_MAX - 150;
  Run("press MenuPanel.Close\npress MenuPanel.Close\nframes 1\npress MenuPanel.Open\nframes 1\nexpect active @Canvas/CoinStore\n");
  for (int video = 0; video < 2; ++video) {
    Run("press CoinsStoreManager.ShowRewardedVideo 0\n");
    ads->RewardedVideoCompleted.Raise();
  }
  EXPECT_EQ(game::SaveData::Instance->Coins, INT_MAX);
}

TEST_F(MainMenuMeta, EveryDayCardShowsAPictureOfItsOwnThatTheGameShips) {
  Load("MainMenu");
  Run("frames 2\npress KVR_DailyRewards.ShowDailyRewardsPanel\nframes 1\n");
  auto* daily = h->Find("DailyRewards")->GetComponent<game::KVR_DailyRewards>();
  ASSERT_EQ(daily->rewards.size(), 7u);
  std::set<std::string> pictures;
  for (const game::KVR_RewardItem& day : daily->rewards) {
    SCOPED_TRACE(day.day);
    const std::string file = eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "pictures"), day.rewardImage + ".png");
    EXPECT_TRUE(eng::File::Exists(file)) << file;
    ASSERT_TRUE(day.rewardUiObject);
    eng::GameObject* image = h->Find("Canvas/DailyPanel/Card/" + day.rewardUiObject->name() + "/Image Reward");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetComponent<eng::Image>()->sprite, day.rewardImage);
    pictures.insert(day.rewardImage);
    // Every card says what it gives (the every-level day's text is the scene's own).
    eng::GameObject* caption = h->Find("Canvas/DailyPanel/Card/" + day.rewardUiObject->name() + "/Text Reward");
    ASSERT_TRUE(caption);
    EXPECT_FALSE(caption->GetComponent<eng::Text>()->text.empty());
    if (day.rewardType == game::RewardType::PLAYER) {
      // The vehicle day names the catalogue's vehicle at its index.
      auto names = game::VehicleCatalogue::RoadVehicleNames();
      ASSERT_LT(day.playerIndexToUnlock, static_cast<int>(names.size()));
      std::string name = names[static_cast<size_t>(day.playerIndexToUnlock)];
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
      EXPECT_EQ(day.rewardName, name);
    }
  }
  EXPECT_EQ(pictures.size(), 7u);  // coins of three sizes, a vehicle, no ads, all levels, everything
}

TEST_F(MainMenuMeta, TheClaimedCardsSparkleKeepsClearOfItsTexts) {
  Load("MainMenu");
  Run("frames 2\npress KVR_DailyRewards.ShowDailyRewardsPanel\nframes 1\npress KVR_DailyRewards.ClaimReward\nframes 1\n"
      "press MenuPanel.Close\nframes 1\n");
  const std::string card = "Canvas/DailyPanel/Card/Card1";
  const std::string picture = h->Find(card)->GetComponent<eng::Image>()->sprite;
  ASSERT_EQ(picture, "menus/CardCleared");
  int w = 0, hgt = 0;
  std::vector<std::uint8_t> px;
  std::string error;
  ASSERT_TRUE(eng::LoadPng(eng::File::Join(eng::Application::assetsPath(), "pictures/" + picture + ".png"), w, hgt, px,
                           &error)) << error;
  for (auto [sw, sh] : {std::pair{1280, 720}, {1024, 768}, {2560, 1080}}) {
    SCOPED_TRACE(std::to_string(sw) + "x" + std::to_string(sh));
    eng::Screen::SetResolution(sw, sh);
    Run("frames 1\n");
    // The sparkle's pixels (its yellow), as the card stretches them over its rect.
    const eng::UiRect rect = DrawnRect(card);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int y = 0; y < hgt; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        if (p[0] < 230 || p[1] < 200 || p[2] > 150 || p[3] < 128) continue;
        x0 = std::min(x0, rect.x + rect.width * x / w);
        x1 = std::max(x1, rect.x + rect.width * (x + 1) / w);
        y0 = std::min(y0, rect.y + rect.height * y / hgt);
        y1 = std::max(y1, rect.y + rect.height * (y + 1) / hgt);
      }
    ASSERT_LT(x0, x1) << "no sparkle in " << picture;
    // A sparkle touching a letter reads as one shape: keep a few pixels between them.
    const float gap = 4;
    for (const char* text : {"Text Day", "Text Reward"}) {
      const eng::UiRect box = DrawnTextBox(card + "/" + text);
      const bool apart = box.xMax() + gap <= x0 || box.x >= x1 + gap || box.yMax() + gap <= y0 || box.y >= y1 + gap;
      EXPECT_TRUE(apart) << text << " at " << box.x << ".." << box.xMax() << " x " << box.y << ".." << box.yMax()
                         << ", sparkle at " << x0 << ".." << x1 << " x " << y0 << ".." << y1;
    }
  }
}

TEST_F(MainMenuMeta, TheStoresOfferWallShowsAHouseAdVideoThatCountsForThePackPickedLast) {
  game::InstallHouseAds();
  kits::AdService::Instance()->Initialize(true);
  kits::AdService::Instance()->PreloadRewardedVideo();
  auto text = eng::File::ReadAllText(eng::File::Join(eng::Application::assetsPath(), "scripts/menus/offer-wall.script"));
  ASSERT_TRUE(text);
  Load("MainMenu");
  Run(*text);
  EXPECT_EQ(game::GameManager::Instance()._videosCount2, 3);
  EXPECT_EQ(game::GameManager::Instance()._videosCount1, 0);
  EXPECT_EQ(game::SaveData::Instance->Coins, 0);  // three of pack 2's four videos: nothing paid yet
  // The wall names the pack its videos go to and how far it is, rather than offering the
  // store's packs again.
  EXPECT_EQ(h->Find("Canvas/OfferWall/Card/Info")->GetComponent<eng::Text>()->text,
            "Every video you watch here counts for\nthe 500 COINS pack: 3 / 4 watched");
}

}  // namespace
