// Analytics reports through AnalyticsManager: the start-up check in a scene, readiness,
// the catalogue's names, and a failed check that silences the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/RegisterEngine.h"
#include "game/RegisterGame.h"
#include "kits/RegisterKits.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/core/Modes.h"
#include "game/core/StartUp.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/Services.h"
#include "kits/analytics/LocalAnalyticsService.h"
#include "kits/analytics/RecordingAnalyticsService.h"

namespace game::test {
namespace {

using E = AnalyticsEvent;

// Each row pairs a built event with the name, parameter and value it must carry. Callers pass
// levels from 1 and the reports count from 0, so level 11 of mode 1 gives mode1_level_10started.
// The started parameter joins mode and level without a separator (mode110started), while complete,
// completed and fail put an underscore between them (mode1_2complete).
TEST(AnalyticsEventNames, FollowTheCatalogue) {
  const std::pair<std::optional<E>, E> table[] = {
      {AnalyticsEvents::MissionStarted(ModeAnalyticsPrefix(2), 1), {"mode2_level_0started", "mode20started", "mode2_started"}},
      {AnalyticsEvents::MissionStarted(ModeAnalyticsPrefix(1), 11), {"mode1_level_10started", "mode110started", "mode1_started"}},
      {AnalyticsEvents::MissionComplete(ModeAnalyticsPrefix(1), 3), {"mode1_level_2complete", "mode1_2complete", "mode1_complete"}},
      {AnalyticsEvents::MissionCompleted(ModeAnalyticsPrefix(1), 6), {"mode1_level_5completed", "mode1_5completed", "mode1_completed"}},
      {AnalyticsEvents::MissionFail(ModeAnalyticsPrefix(6), 2), {"mode6_level_1fail", "mode6_1fail", "mode6_fail"}},
      {AnalyticsEvents::ParkingJamLevelStarted(1),
       {"parking_jam_level_0started", "parking_jam_level_0started", "parking_jam_level_started"}},
      {AnalyticsEvents::ParkingJamLevelCompleted(4),
       {"parking_jam_level_3completed", "parking_jam_level_3completed", "parking_jam_level_completed"}},
      {AnalyticsEvents::ParkingJamModeCompleted(30),
       {"parking_jam_mode_29completed", "parking_jam_mode_29completed", "parking_jam_mode_completed"}},
      {AnalyticsEvents::ParkingJamLevelFailed(2),
       {"parking_jam_level_1failed", "parking_jam_level_1failed", "parking_jam_level_failed"}},
      {AnalyticsEvents::MainMenuStarted(), {"mainmenu_started", "mainmenu_started", "started"}},
      {AnalyticsEvents::MainMenuEnd(), {"mainmenu_end", "mainmenu_end", "end"}},
      {AnalyticsEvents::LevelSelectionStarted(), {"levelselection_started", "levelselection_started", "started"}},
      {AnalyticsEvents::LevelSelectionEnd(), {"levelselection_end", "levelselection_end", "end"}},
      {AnalyticsEvents::GameplayEnd(), {"gameplay_end", "gameplay_end", "end"}},
  };
  for (auto& [built, expected] : table) {
    // The builders return an optional, and the next line dereferences it, so an empty one has to
    // end the test here.
    ASSERT_TRUE(built) << expected.name;
    EXPECT_EQ(*built, expected) << built->name << " / " << built->parameter << " / " << built->value;
  }
  // These modes lie just outside 1 to 6 or below zero. The four builders are joined with ||, so a
  // single one that still yields an event fails the check for that mode.
  for (int mode : {0, 7, -1})
    EXPECT_FALSE(AnalyticsEvents::MissionStarted(ModeAnalyticsPrefix(mode), 1) || AnalyticsEvents::MissionComplete(ModeAnalyticsPrefix(mode), 1) ||
                 AnalyticsEvents::MissionCompleted(ModeAnalyticsPrefix(mode), 1) || AnalyticsEvents::MissionFail(ModeAnalyticsPrefix(mode), 1))
        << mode;
}

// A base class of the fixture, so its constructor runs before the harness member is built: types
// are registered and the static run state is reset before a scene can exist.
struct Registered {
  Registered() {
    eng::RegisterEngineTypes();
    kits::RegisterKitTypes();
    game::RegisterGameTypes();
    StartNewRun();
    // Readiness is a static member, so without this reset a check that succeeded in one test would
    // leave the next one ready from its first frame.
    AnalyticsManager::ResetForNewRun();
  }
};

/// A scene holding the AnalyticsManager, as the game's first scene does.
class Analytics : public ::testing::Test, protected Registered {
 protected:
  Analytics() {
    // This only registers how to build the scene. The manager comes into being at LoadScene, and
    // its check starts from there, so a test has to install its service before loading.
    h.AddScene("Splash", [](eng::Scene& s) {
      eng::GameObject::CreateIn(&s, "Analytics")->AddComponent<AnalyticsManager>();
      return true;
    });
  }
  // The installed service and the manager's readiness are both shared by the whole process. The
  // test that expects UnavailableMissing depends on no service being left over from an earlier
  // one.
  void TearDown() override {
    kits::AnalyticsService::Remove();
    AnalyticsManager::ResetForNewRun();
  }
  /// Frames until `done`, giving the check's worker real time to answer.
  bool RunUntil(const std::function<bool()>& done) {
    // Simulated frames can pass much faster than the worker's clock. At 1 ms or more for each
    // evaluation, a check of 0.2 s is over after about 200 of them; without the sleep the limit
    // could be used up before the worker answers.
    return h.RunUntil([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return done();
    }, 3000);
  }
  /// Every kind of report the game sends in a run.
  static void SendARunsReports() {
    AnalyticsManager::Event(AnalyticsEvents::MainMenuStarted());
    AnalyticsManager::Event(AnalyticsEvents::MissionStarted(ModeAnalyticsPrefix(2), 1));
    AnalyticsManager::Event(AnalyticsEvents::MissionFail(ModeAnalyticsPrefix(2), 1));
    AnalyticsManager::Event(AnalyticsEvents::ParkingJamLevelStarted(1));
    // The overload with plain strings is sent next to the catalogue's events, so silence is tested
    // for both ways of reporting as well as for the user property.
    AnalyticsManager::Event("custom", "p", "v");
    AnalyticsManager::SetUserProperty("mode", "2");
  }
  std::string LogFile() const { return h.dataDir() + "/analytics.jsonl"; }
  // Reads one JSON object from each line. A file that does not exist gives an empty list, because
  // getline fails at once on the unopened stream.
  std::vector<eng::Json> FileLines() const {
    std::vector<eng::Json> out;
    std::ifstream in(LogFile());
    for (std::string line; std::getline(in, line);) out.push_back(eng::Json::parse(line));
    return out;
  }
  eng::Harness h;
};

TEST_F(Analytics, ReportsFlowOnceTheCheckHasSucceeded) {
  kits::LocalAnalyticsOptions options;
  options.checkSeconds = 0.2;  // long enough that the first report certainly comes early
  kits::AnalyticsService::InstallNew<kits::LocalAnalyticsService>(options);
  ASSERT_TRUE(h.LoadScene("Splash"));
  // One frame is enough to get the check under way but far too short for it to finish, so the
  // report below falls inside the wait.
  h.Step(1);
  EXPECT_FALSE(AnalyticsManager::isReady);
  AnalyticsManager::Event(AnalyticsEvents::MainMenuStarted());  // lost: the check is still running
  ASSERT_TRUE(RunUntil([] { return AnalyticsManager::isReady.load(); }));

  AnalyticsManager::Event(AnalyticsEvents::MissionStarted(ModeAnalyticsPrefix(2), 1));
  AnalyticsManager::Event(AnalyticsEvents::MissionStarted(ModeAnalyticsPrefix(7), 1));  // no mission events outside modes 1 to 6
  AnalyticsManager::SetUserProperty("mode", "2");
  // The file is read with no frame in between, so the service must have written each report by the
  // time the call returns.
  auto lines = FileLines();
  // Four reports were sent: the early one and the one for mode 7 leave no line, so only the mode 2
  // event and the user property remain.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "mode2_level_0started");
  EXPECT_EQ(lines[0]["parameter"], "mode20started");
  EXPECT_EQ(lines[0]["value"], "mode2_started");
  EXPECT_EQ(lines[1]["property"], "mode");
  EXPECT_EQ(h.LogCount("Could not resolve"), 0);
}

TEST_F(Analytics, FailedCheckLogsItsStatusAndLeavesEveryReportOfTheRunUnsent) {
  InstallLocalAnalytics(/*disabled=*/true);
  ASSERT_TRUE(h.LoadScene("Splash"));
  ASSERT_TRUE(RunUntil([&] { return h.LogContains("Could not resolve"); }));
  int errors = 0;
  // Walks the log instead of just searching it, so that the exact text, the error level and the
  // number of such entries are all checked.
  for (auto& l : h.log())
    if (l.text.find("Could not resolve") != std::string::npos) {
      ++errors;
      EXPECT_EQ(l.text, "Could not resolve all analytics dependencies: UnavailableDisabled");
      EXPECT_EQ(l.level, eng::LogLevel::Error);
    }
  EXPECT_EQ(errors, 1);
  SendARunsReports();
  h.RunSeconds(1);
  // Sent again a second later, so a failure that only held back reports for a while would show up
  // here.
  SendARunsReports();
  EXPECT_FALSE(AnalyticsManager::isReady);
  // The file must not exist at all; an empty one would already mean that the service had begun
  // writing.
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(Analytics, NothingReachesTheServiceBeforeOrAfterAFailedCheck) {
  // The recording service leaves its check open until CompleteCheck is called, so the first batch
  // of reports is certain to fall before the answer, with no timing involved.
  auto* fake = kits::AnalyticsService::InstallNew<kits::RecordingAnalyticsService>();
  ASSERT_TRUE(h.LoadScene("Splash"));
  h.Step(1);
  ASSERT_EQ(fake->pendingChecks(), 1u);
  SendARunsReports();
  ASSERT_TRUE(fake->CompleteCheck(kits::DependencyStatus::UnavailableUpdaterequired));
  SendARunsReports();
  h.Step(1);
  // The list also records the switch that turns collection on, so being empty means that a failed
  // check did not touch that either.
  EXPECT_TRUE(fake->calls.empty());
  EXPECT_TRUE(h.LogContains("Could not resolve all analytics dependencies: UnavailableUpdaterequired"));
}

TEST_F(Analytics, SuccessfulCheckTurnsCollectionOnBeforeTheFirstReport) {
  auto* fake = kits::AnalyticsService::InstallNew<kits::RecordingAnalyticsService>();
  ASSERT_TRUE(h.LoadScene("Splash"));
  h.Step(1);
  // The answer comes from another thread, as with a real check. No frame is stepped after the
  // join, so readiness has to be set within the completion itself and not in a later update.
  std::thread worker([&] { fake->CompleteCheck(kits::DependencyStatus::Available); });
  worker.join();
  EXPECT_TRUE(AnalyticsManager::isReady);
  AnalyticsManager::Event(AnalyticsEvents::LevelSelectionEnd());
  // Comparing the whole list fixes the order as well as the content: collection is enabled first,
  // then the one event follows, and nothing else is called.
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"SetAnalyticsCollectionEnabled true",
                                                   "LogEvent levelselection_end levelselection_end end"}));
}

// With nothing installed there is no worker to wait for, so the failure has to be in the log after
// a single frame.
TEST_F(Analytics, WithoutAnAnalyticsServiceTheCheckFailsAsMissing) {
  ASSERT_TRUE(h.LoadScene("Splash"));
  h.Step(1);
  EXPECT_TRUE(h.LogContains("Could not resolve all analytics dependencies: UnavailableMissing"));
  SendARunsReports();
  EXPECT_FALSE(AnalyticsManager::isReady);
}

}  // namespace
}  // namespace game::test
