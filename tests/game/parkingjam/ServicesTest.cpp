// What the mode asks of the ad and analytics services, recorded by their stand-ins: the
// banner at scene start, the interstitial after levels 3, 6, 9 ... and on pause, and the
// level's started / completed / failed events with the zero-based index in the name.
#include <gtest/gtest.h>

#include <algorithm>

#include "ModeFixture.h"
#include "engine/testing/ScriptRunner.h"
#include "game/parkingjam/SwipeManager.h"
#include "game/services/AnalyticsManager.h"
#include "kits/ads/IAdService.h"
#include "kits/ads/RecordingAdService.h"
#include "kits/analytics/IAnalyticsService.h"
#include "kits/analytics/RecordingAnalyticsService.h"

namespace {

// Plays whole levels from their scripts and counts exact call strings in two recording services.
// Play prepares the save record, loads the mode and runs the level's script; the tests then look
// through what the recorders kept. SetUp reports the analytics dependencies as available before a
// level starts, and TearDown takes down both services and the analytics manager's state, since
// these are reached through statics that outlive the fixture.
class Services : public ::testing::Test {
 protected:
  eng::Harness h{pjtest::ModeOptions()};
  kits::RecordingAdService* ads = kits::AdService::InstallNew<kits::RecordingAdService>();
  kits::RecordingAnalyticsService* analytics = kits::AnalyticsService::InstallNew<kits::RecordingAnalyticsService>();

  void SetUp() override { game::AnalyticsManager::OnCheckCompleted(kits::DependencyStatus::Available); }
  void TearDown() override {
    kits::AdService::Remove();
    kits::AnalyticsService::Remove();
    game::AnalyticsManager::ResetForNewRun();
  }
  void Play(int level) {
    pjtest::FreshRecord(level).ModesNum = 7;
    ASSERT_TRUE(pjtest::LoadMode(h));
    eng::ScriptResult r = eng::ScriptRunner(h).RunFile(pjtest::LevelScriptPath(level));
    ASSERT_TRUE(r.ok) << r.message;
  }
  // Compares whole strings, so a call with another placement or an extra argument does not count.
  int Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
};

TEST_F(Services, LevelThreeEndsWithAnInterstitialAndItsEvents) {
  Play(3);
  EXPECT_EQ(Count(ads->calls, "ShowInterstitial 8"), 1);  // the scene's placement: Gameplay
  // The scene text carries 4 after level 3 was played, one above the finished level, while the
  // event names below carry 2.
  EXPECT_TRUE(h.LogContains("Show Ad Called ----------> Sequence ID : Gameplay | Scene : ParkingJam - Level : 4"));
  EXPECT_TRUE(h.LogContains("Show Banner Called ----------> Sequence ID : Gameplay | Scene : TrafficJam"));
  EXPECT_EQ(Count(analytics->calls, "LogEvent parking_jam_level_2started parking_jam_level_2started parking_jam_level_started"), 1);
  EXPECT_EQ(Count(analytics->calls, "LogEvent parking_jam_level_2completed parking_jam_level_2completed parking_jam_level_completed"), 1);
}

TEST_F(Services, LevelTwoShowsNoInterstitialButPauseDoes) {
  Play(2);
  EXPECT_EQ(Count(ads->calls, "ShowInterstitial 8"), 0);
  // Retry starts level 2 again from the complete panel, and the pause then comes from a running
  // level.
  eng::ScriptResult r = eng::ScriptRunner(h).Run("tap @Canvas/CompletePanel/Card/LevelCompleteBtns/Retry\nwait 1\npress SwipeManager.PauseLevel\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(Count(ads->calls, "ShowInterstitial 8"), 1);
  // One start from Play and one from Retry, both with index 1.
  EXPECT_EQ(Count(analytics->calls, "LogEvent parking_jam_level_1started parking_jam_level_1started parking_jam_level_started"), 2);
}

}  // namespace
