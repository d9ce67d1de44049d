// The unlock operations on the progress record, the real-time countdown and the search by
// name through a hierarchy.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/services/KVR_AdsManager.h"
#include "kits/ads/RecordingAdService.h"
#include "tests/game/core/SaveFixture.h"

namespace game::test {
namespace {

class HelperTest : public SaveFixture {
 protected:
  void SetUp() override {
    Launch();
    // The count is static and the level-selection screen changes it (to 6 below), so each test
    // sets it again.
    GameManager::totalLevelsCount = 20;
  }
  void TearDown() override {
    kits::AdService::Remove();
    KVR_AdsManager::ResetForNewRun();
    // The countdown test's clock refers to locals of that test, so it must not outlive it.
    LocalDateTime::SetClock(nullptr);
  }
  /// The record as the next launch reads it from the file.
  SaveData Reloaded() {
    // Starting a new run and loading again shows what was written to the file. SaveData::Instance
    // is then a new record, so a reference taken before must not be used after this call.
    StartNewRun();
    RunStartUpStep();
    return *SaveData::Instance;
  }
  static std::vector<PlayerSaveableAttributes> Catalogue() {
    // The order matters: UnlockPlayer takes an index into it, so 3 is Sports Coupe.
    return {{"City Hatch", false}, {"Taxi", true}, {"Pickup", true}, {"Sports Coupe", true},
            {"Delivery Van", true}, {"Police Cruiser", true}};
  }
};

// The "ALL LEVELS" day: every level of every driving mode opens, with the same result
// whether or not the level selection was opened first in the run, and a counter already
// past its mode's last level keeps its value (the next mode stays open).
TEST_F(HelperTest, UnlockAllLevelsOpensEveryLevelWhateverScreensCameFirstAndLowersNothing) {
  h.AddSceneFile("LevelSelection", "LevelSelection.json");
  struct Case {
    const char* name;
    bool levelSelectionFirst;
  };
  for (const Case c : {Case{"before the level selection", false}, Case{"after the level selection", true}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(SavePath());
    StartNewRun();
    RunStartUpStep();
    if (c.levelSelectionFirst) {
      ASSERT_TRUE(h.LoadScene("LevelSelection"));
      h.Step(2);
    }
    SaveData& r = *SaveData::Instance;
    r.PlaneLevel = 9;  // plane mode won: the parking mode is open by progress
    r.FormulaLevel = 3;
    r.ParkingJamLevels = 4;
    r.ModesNum = 3;
    r.Coins = 70;
    Helper::UnlockAllLevels();
    SaveData saved = Reloaded();
    EXPECT_EQ(saved.VehicleLevel, 6);
    EXPECT_EQ(saved.AnimalLevel, 6);
    EXPECT_EQ(saved.PlaneLevel, 9);
    EXPECT_EQ(saved.ParkingLevel, 6);
    EXPECT_EQ(saved.FormulaLevel, 6);
    EXPECT_EQ(saved.ArmyLevel, 6);
    EXPECT_EQ(saved.ParkingJamLevels, 4);
    EXPECT_EQ(saved.ModesNum, 3);
    EXPECT_EQ(saved.Coins, 70);
    // The levels open; the modes after a mode whose last level is not won stay shut.
    ASSERT_TRUE(h.LoadScene("LevelSelection"));
    h.Step(2);
    EXPECT_FALSE(SaveData::Instance->Mode2);
    EXPECT_TRUE(SaveData::Instance->Mode4);
    EXPECT_FALSE(SaveData::Instance->Mode7);
  }
}

TEST_F(HelperTest, UnlockAllPlayersUnlocksInPlaceAndCompletesAShortListFromTheCatalogue) {
  SaveData& r = *SaveData::Instance;
  r.players = Catalogue();
  for (auto& p : r.players) p.Locked = true;
  Helper::UnlockAllPlayers();
  std::vector<PlayerSaveableAttributes> all = Catalogue();
  for (auto& p : all) p.Locked = false;
  EXPECT_EQ(Reloaded().players, all);

  // No list yet (the selection screen never opened): every catalogue vehicle, unlocked.
  SaveData::Instance->players.clear();
  Helper::UnlockAllPlayers();
  EXPECT_EQ(Reloaded().players, all);

  // A list shorter than the catalogue, in another order and with a vehicle no longer
  // shipped: catalogue order, the old one kept at the end.
  SaveData::Instance->players = {{"Pickup", true}, {"Old Truck", true}};
  // The saved list is first brought to the catalogue's form: six vehicles plus Old Truck make
  // seven. Pickup moves from index 0 to 2 and stays locked, Taxi is added locked, and index 3 is
  // unlocked.
  Helper::UnlockPlayer(3);
  auto list = Reloaded().players;
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[2], (PlayerSaveableAttributes{"Pickup", true}));
  EXPECT_EQ(list[3], (PlayerSaveableAttributes{"Sports Coupe", false}));
  EXPECT_EQ(list[1], (PlayerSaveableAttributes{"Taxi", true}));
  EXPECT_EQ(list[6], (PlayerSaveableAttributes{"Old Truck", true}));

  h.ClearLog();
  // The list has indexes 0 to 6, so 7 is the first one past its end; both calls log and leave the
  // saved list as it was.
  Helper::UnlockPlayer(7);
  Helper::UnlockPlayer(-1);
  EXPECT_EQ(h.LogCount("Unlock vehicle: no vehicle"), 2);
  EXPECT_EQ(Reloaded().players, list);
}

TEST_F(HelperTest, RemoveAdsStopsInterstitialsAndBannersButNotRewardedVideos) {
  auto* ads = kits::AdService::InstallNew<kits::RecordingAdService>();
  Helper::RemoveAds();
  EXPECT_TRUE(Reloaded().RemoveAds);
  // Drops what the unlock and the relaunch may have recorded, so only the three requests below are
  // compared.
  ads->calls.clear();
  KVR_AdsManager::ShowInterstitial(AdPlacement::OnSuccess, "Game Play - Level : 1");
  KVR_AdsManager::ShowBanner(AdPlacement::MainMenu, "Main Menu");
  KVR_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowRewardedVideo 15"}));
}

TEST_F(HelperTest, UnlockEverythingSavesLevelsVehiclesAndTheAdsFlag) {
  SaveData::Instance->players = Catalogue();
  Helper::UnlockEverything();
  SaveData saved = Reloaded();
  EXPECT_TRUE(saved.RemoveAds);
  EXPECT_EQ(saved.ArmyLevel, 6);
  for (auto& p : saved.players) EXPECT_FALSE(p.Locked) << p.Name;
}

TEST_F(HelperTest, CountdownShowsTheRemainingTimeOncePerSecondAndRunsItsEndAction) {
  const LocalDateTime claim = *LocalDateTime::Parse("2026-05-01T10:00:00");
  double startReal = eng::Time::realtimeSinceStartup();
  // Starts 3600 s after the claim and moves on with real time in whole seconds, so the texts can
  // be known in advance.
  LocalDateTime::SetClock([&] {
    return claim.AddSeconds(3600 + static_cast<int64_t>(eng::Time::realtimeSinceStartup() - startReal));
  });
  h.AddScene("Countdown", [](eng::Scene& s) {
    eng::GameObject::CreateIn(&s, "Label")->AddComponent<eng::Text>();
    return true;
  });
  ASSERT_TRUE(h.LoadScene("Countdown"));
  auto* text = h.Find("Label")->GetComponent<eng::Text>();
  // The wait is in minutes and its fraction is dropped: 1440 * 60 = 86400 s, less the 3600 gone,
  // leaves 82800 s or 23 hours. A second is taken off before the first text, so it reads 22:59:59.
  Helper::StartRealtimeCountdown(*text, claim, 1440.9f, "COME BACK IN {0} FOR YOUR NEXT REWARD", text);
  h.Step(1);
  EXPECT_EQ(text->text, "COME BACK IN 22:59:59 FOR YOUR NEXT REWARD");
  EXPECT_TRUE(h.LogContains("82800 total seconds..."));
  h.RunSeconds(1.0);
  EXPECT_EQ(text->text, "COME BACK IN 22:59:58 FOR YOUR NEXT REWARD");

  // A countdown with two seconds left ends on 0:0:0 and runs its end action.
  bool ended = false;
  // The first countdown runs on this text too and would go on overwriting it.
  text->StopAllCoroutines();
  // Two minutes are 120 s; with the claim 118 s ago, 2 s remain.
  Helper::StartRealtimeCountdown(*text, LocalDateTime::Now().AddSeconds(-118), 2, "{0}", text, [&] { ended = true; });
  h.Step(1);
  EXPECT_EQ(text->text, "0:0:1");
  h.RunSeconds(2.1);
  EXPECT_EQ(text->text, "0:0:0");
  EXPECT_TRUE(ended);
  // Parts are not padded with zeros: 5 minutes and 9 seconds give 5:9, not 05:09.
  EXPECT_EQ(Helper::FormatCountdown("{0}", 23 * 3600 + 5 * 60 + 9), "23:5:9");
}

TEST_F(HelperTest, FindChildSearchesTheParentFirstThenItsWholeHierarchyInactiveIncluded) {
  h.AddScene("Cards", [](eng::Scene& s) {
    auto* card = eng::GameObject::CreateIn(&s, "Card");
    auto* frame = eng::GameObject::CreateIn(&s, "Frame");
    frame->transform().SetParent(&card->transform());
    auto* text = eng::GameObject::CreateIn(&s, "Text Day");
    text->transform().SetParent(&frame->transform());
    // This makes the text below it inactive as well, so the search has to reach through inactive
    // objects.
    frame->SetActive(false);
    return true;
  });
  ASSERT_TRUE(h.LoadScene("Cards"));
  eng::GameObject* card = h.Find("Card");
  EXPECT_EQ(Helper::FindChild(card, "Card"), card);
  ASSERT_NE(Helper::FindChild(card, "Text Day"), nullptr);
  EXPECT_EQ(Helper::FindChild(card, "Text Day")->name(), "Text Day");
  EXPECT_EQ(Helper::FindChild(card, "Image Reward"), nullptr);
  // A null parent is allowed and finds nothing.
  EXPECT_EQ(Helper::FindChild(nullptr, "Card"), nullptr);
}

}  // namespace
}  // namespace game::test
