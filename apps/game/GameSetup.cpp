#include "GameSetup.h"

#include <algorithm>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "CommandLine.h"
#include "engine/RegisterEngine.h"
#include "engine/core/File.h"
#include "engine/core/InputActions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Screenshots.h"
#include "game/RegisterGame.h"
#include "game/core/CurrentRecord.h"
#include "game/core/GameManager.h"
#include "game/core/Modes.h"
#include "game/core/StartUp.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/Services.h"
#include "kits/RegisterKits.h"
#include "kits/ads/IAdService.h"
#include "kits/analytics/IAnalyticsService.h"

namespace game_app {

void RegisterAllTypes() {
  eng::RegisterEngineTypes();
  kits::RegisterKitTypes();
  game::RegisterGameTypes();
  eng::InstallScreenshots();  // offscreen through EGL, with or without a window
}

void NoteControlsFile() {
  const std::string path = eng::InputActions::BindingsPath();
  if (!eng::File::Exists(path)) eng::Debug::Log("No controls file " + path + " yet: the default controls are used");
}

void PromptForTouch() { eng::InputActions::SetLastDevice(eng::InputDevice::Pointer); }

void ConfigureServices(const CommandLine& cl) {
  // Without the ad service the game runs as a build without one: KVR_AdsManager reports
  // the missing service and shows nothing.
  if (!cl.noAds) game::InstallHouseAds();
  game::InstallLocalAnalytics(cl.noAnalytics);
}

void PrepareDirectStart(const CommandLine& cl) {
  game::RunStartUpStep();
  if (cl.level) game::GameManager::Instance().CurrentLevel = *cl.level;
  if (cl.vehicle) game::GameManager::Instance().SelectedVehicle = *cl.vehicle;
  if (cl.mode) game::CurrentRecord().ModesNum = *cl.mode;
  // The parking-jam puzzle plays the level its record has reached.
  const game::ModeInfo& puzzle = game::PuzzleMode();
  if (cl.level && cl.scene == game::ScenesName(puzzle.scene)) puzzle.Counter(game::CurrentRecord()) = *cl.level;
  if (kits::IAdService* ads = kits::AdService::Instance()) {
    ads->Initialize(true);
    ads->PreloadInterstitial();
    ads->PreloadRewardedVideo();
  }
  // The analytics check answers before the scene starts, so its first events are not lost;
  // a consent declined at an earlier launch keeps the log off.
  game::AnalyticsManager::ReadConsent();
  if (kits::IAnalyticsService* service = kits::AnalyticsService::Instance()) {
    auto answered = std::make_shared<std::atomic<bool>>(false);
    service->CheckAndFixDependenciesAsync([answered](kits::DependencyStatus status) {
      game::AnalyticsManager::OnCheckCompleted(status);
      *answered = true;
    });
    for (int i = 0; i < 5000 && !*answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } else {
    game::AnalyticsManager::OnCheckCompleted(kits::DependencyStatus::UnavailableMissing);
  }
}

}  // namespace game_app
