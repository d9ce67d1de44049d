#include "GameSetup.h"

#include "CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Reflection.h"

#if HAVE_ENGINE_PHYSICS
#include "engine/physics/PhysicsModule.h"
#endif
#if HAVE_ENGINE_UI
#include "engine/ui/RegisterUi.h"
#endif
#if HAVE_ENGINE_TWEEN
#include "engine/tween/RegisterTween.h"
#endif
#if HAVE_ENGINE_MEDIA
#include "engine/media/RegisterMedia.h"
#endif
#if HAVE_ENGINE_RENDER
#include "engine/render/Screenshots.h"
#endif
#if HAVE_KITS_MINIMAP
#include "kits/minimap/MiniMap.h"
#endif
#if HAVE_KITS_COLLECT
#include "kits/collect/CollectAnimation.h"
#endif
#if HAVE_KITS_FADER
#include "kits/fader/ScreenFader.h"
#endif
#if HAVE_KITS_CHARACTER
#include "kits/character/CharacterCamera.h"
#endif
#if HAVE_KITS_VEHICLES
#include "kits/vehicles/RegisterVehicles.h"
#endif
#if HAVE_KITS_FLIGHT
#include "kits/flight/FlightCamera.h"
#endif
#if HAVE_GAME_CORE
#include "game/core/GameManager.h"
#include "game/core/StartUp.h"
#endif
#if HAVE_GAME_SERVICES
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "game/services/AnalyticsManager.h"
#include "game/services/Services.h"
#include "kits/ads/IAdService.h"
#include "kits/analytics/IAnalyticsService.h"
#endif
#if HAVE_GAME_MISSIONS
#include "game/missions/MissionsTypes.h"
#endif
#if HAVE_GAME_MENUS
#include "game/menus/MenusTypes.h"
#endif
#if HAVE_GAME_PARKINGJAM
#include "game/parkingjam/ParkingJamTypes.h"
#endif

namespace game_app {

void RegisterAllTypes() {
  eng::RegisterEngineTypes();
#if HAVE_ENGINE_PHYSICS
  eng::RegisterPhysics();
#endif
#if HAVE_ENGINE_UI
  eng::RegisterUi();
#endif
#if HAVE_ENGINE_TWEEN
  eng::RegisterTween();
#endif
#if HAVE_ENGINE_MEDIA
  eng::RegisterMedia();
#endif
#if HAVE_ENGINE_RENDER
  eng::RegisterRender();  // screenshots: offscreen through EGL, with or without a window
#endif
#if HAVE_KITS_MINIMAP
  kits::RegisterMiniMap();
#endif
#if HAVE_KITS_COLLECT
  kits::RegisterCollect();
#endif
#if HAVE_KITS_FADER
  kits::RegisterFader();
#endif
#if HAVE_KITS_CHARACTER
  kits::RegisterCharacter();  // also the vehicle kits' follow-camera base
#endif
#if HAVE_KITS_VEHICLES
  kits::RegisterKitVehiclesTypes();  // car kit, motorbike, cameras, controls, autopilot
#endif
#if HAVE_KITS_FLIGHT
  kits::RegisterFlight();
#endif
#if HAVE_GAME_CORE
  game::RegisterGameCoreTypes();
#endif
#if HAVE_GAME_SERVICES
  game::RegisterGameServicesTypes();  // also the ad and analytics kits
#endif
#if HAVE_GAME_MISSIONS
  game::RegisterMissionsTypes();  // the driving missions, path walkers and pedestrians
#endif
#if HAVE_GAME_MENUS
  game::RegisterMenusTypes();
#endif
#if HAVE_GAME_PARKINGJAM
  game::RegisterParkingJamTypes();  // also the path walkers and pedestrians
#endif
}

void ConfigureServices([[maybe_unused]] const CommandLine& cl) {
#if HAVE_GAME_SERVICES
  // Without the ad service the game runs as a build without one: KVR_AdsManager reports
  // the missing service and shows nothing.
  if (!cl.noAds) game::InstallHouseAds();
  game::InstallLocalAnalytics(cl.noAnalytics);
#endif
}

bool LoadBuildList(std::vector<eng::SceneEntry>& out, std::string& error) {
  std::string path = eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scenes"), "buildlist.json");
  std::string readError;
  auto text = eng::File::ReadAllText(path, &readError);
  if (!text) {
    error = path + ": " + readError;
    return false;
  }
  try {
    eng::Json doc = eng::Json::parse(*text);
    if (!doc.contains("scenes") || !doc["scenes"].is_array()) {
      error = path + ": needs a \"scenes\" list";
      return false;
    }
    for (const auto& s : doc["scenes"]) {
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        error = path + ": each scene needs a \"name\"";
        return false;
      }
      eng::SceneEntry e;
      e.name = s["name"].get<std::string>();
      e.file = s.value("file", e.name + ".json");
      out.push_back(std::move(e));
    }
  } catch (const std::exception& ex) {
    error = path + ": " + ex.what();
    return false;
  }
  if (out.empty()) {
    error = path + ": the build list is empty";
    return false;
  }
  return true;
}

void PrepareDirectStart([[maybe_unused]] const CommandLine& cl) {
#if HAVE_GAME_CORE
  game::RunStartUpStep();
  if (cl.level) game::GameManager::Instance().CurrentLevel = *cl.level;
#endif
#if HAVE_GAME_SERVICES
  if (kits::IAdService* ads = kits::AdService::Instance()) {
    ads->Initialize(true);
    ads->PreloadInterstitial();
    ads->PreloadRewardedVideo();
  }
  // The analytics check answers before the scene starts, so its first events are not lost.
  if (kits::IAnalyticsService* service = kits::AnalyticsService::Instance()) {
    auto answered = std::make_shared<std::atomic<bool>>(false);
    service->CheckAndFixDependenciesAsync([answered](kits::DependencyStatus status) {
      game::AnalyticsManager::OnCheckCompleted(status);
      *answered = true;
    });
    for (int i = 0; i < 500 && !*answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } else {
    game::AnalyticsManager::OnCheckCompleted(kits::DependencyStatus::UnavailableMissing);
  }
#endif
}

}  // namespace game_app
