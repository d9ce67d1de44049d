/*
 * Builds the local ad and analytics services with their settings and installs each as the one its
 * kits entry point hands out.
 */
#include "game/services/Services.h"

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "kits/ads/HouseAdsService.h"
#include "kits/analytics/LocalAnalyticsService.h"

namespace game {

kits::HouseAdsService* InstallHouseAds() {
  kits::HouseAdsSettings defaults;
  // These names hold only while house_ads.json gives no list of its own, because Load reads the
  // file over them.
  defaults.promotions = {"Road Vehicles", "Animal", "Plane", "Parking", "Formula", "Army", "Parking Jam"};
  std::string path = eng::File::Join(eng::Application::persistentDataPath(), kits::HouseAdsSettings::kFileName);
  return kits::AdService::InstallNew<kits::HouseAdsService>(kits::HouseAdsSettings::Load(path, defaults));
}

kits::LocalAnalyticsService* InstallLocalAnalytics(bool disabled) {
  kits::LocalAnalyticsOptions options;
  options.disabled = disabled;
  return kits::AnalyticsService::InstallNew<kits::LocalAnalyticsService>(options);
}

}  // namespace game
