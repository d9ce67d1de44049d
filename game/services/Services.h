// Registration of the services' types and the set-up of the two outside services for a run.
#pragma once

#include <string>

namespace kits {
class HouseAdsService;
class LocalAnalyticsService;
}  // namespace kits

namespace game {

/// Registers the AdPlacement names (scene files may write "OnSuccess"), the
/// AnalyticsManager component and the engine hook that logs failed analytics checks. Also
/// registers the ad kit (RegisterKitAdsTypes) and the analytics kit. Call before creating
/// an engine.
void RegisterGameServicesTypes();

/// Installs the local house-ads service with its settings from "house_ads.json" in the
/// data folder (defaults otherwise; the interstitials advertise the game's modes). The app
/// skips this for --no-ads, which leaves the game without an ad service.
kits::HouseAdsService* InstallHouseAds();

/// Installs the local analytics service writing to the data folder; `disabled` (for
/// --no-analytics) makes its start-up check fail.
kits::LocalAnalyticsService* InstallLocalAnalytics(bool disabled);

}  // namespace game
