#include "game/services/Services.h"

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "game/services/KVR_AdsManager.h"
#include "kits/ads/HouseAdsService.h"
#include "kits/analytics/LocalAnalyticsService.h"

namespace game {

kits::HouseAdsService* InstallHouseAds() {
  kits::HouseAdsSettings defaults;
  defaults.promotions = {"Road Vehicles", "Animal", "Plane", "Parking", "Formula", "Army", "Parking Jam"};
  // Room to play: no interstitial in the first minute of a run (the first arrival on the
  // main menu), and at most one every three minutes (a few levels); house_ads.json may say
  // otherwise.
  defaults.interstitialMinInterval = 180;
  defaults.quietStartSeconds = 60;
  std::string path = eng::File::Join(eng::Application::persistentDataPath(), kits::HouseAdsSettings::kFileName);
  auto* service = kits::AdService::InstallNew<kits::HouseAdsService>(kits::HouseAdsSettings::Load(path, defaults));
  if (service) service->SetPromotionPicker([] { return KVR_AdsManager::Promotions(); });
  return service;
}

kits::LocalAnalyticsService* InstallLocalAnalytics(bool disabled) {
  kits::LocalAnalyticsOptions options;
  options.disabled = disabled;
  return kits::AnalyticsService::InstallNew<kits::LocalAnalyticsService>(options);
}

}  // namespace game
