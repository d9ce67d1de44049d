// The real menu scenes on a headless landscape harness (1280 x 720) with the game's build
// list (assets/scenes/buildlist.json), recording ad and analytics services, and a fresh run
// (no record yet, no cached promotion list) with its own data folder. Relaunch() starts the
// app again on the same folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/UiRect.h"
#include "kits/ads/RecordingAdService.h"
#include "kits/analytics/RecordingAnalyticsService.h"

namespace menustest {

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A new launch of the app on the same data folder (the run's state is forgotten).
  void Relaunch();
  /// Loads a scene of the build list (the start-up step runs inside the scene).
  void Load(const std::string& scene);
  /// Runs script text; a failing step fails the test with its line.
  void Run(const std::string& script);
  eng::ScriptResult TryRun(const std::string& script);
  int Count(const std::string& adCall) const;
  int Events(const std::string& name) const;
  std::string Scene() const;
  /// The rect (pixels, origin bottom-left) the object's image or text is drawn in this frame;
  /// fails the test when the object draws nothing.
  eng::UiRect DrawnRect(const std::string& path);
  /// The box the object's text covers this frame, laid out with the game's font as the
  /// renderer lays it out (its lines' widths and heights inside the drawn rect).
  eng::UiRect DrawnTextBox(const std::string& path);

  std::string dataDir_;
  std::unique_ptr<eng::Harness> h;
  kits::RecordingAdService* ads = nullptr;
  kits::RecordingAnalyticsService* analytics = nullptr;

 private:
  void Launch();
};

}  // namespace menustest
