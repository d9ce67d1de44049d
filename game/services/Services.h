// The set-up of the two outside services (ads, analytics) for a run.
#pragma once

#include <string>

namespace kits {
class HouseAdsService;
class LocalAnalyticsService;
}  // namespace kits

namespace game {

/// Installs the local house-ads service with its settings from "house_ads.json" in the
/// data folder (defaults otherwise; the interstitials advertise the game's modes). The app
/// skips this for --no-ads, which leaves the game without an ad service.
kits::HouseAdsService* InstallHouseAds();

/// Installs the local analytics service writing to the data folder; `disabled` (for
/// --no-analytics) makes its start-up check fail.
kits::LocalAnalyticsService* InstallLocalAnalytics(bool disabled);

}  // namespace game
