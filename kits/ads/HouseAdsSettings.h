// Settings of the local "house ads" service: how often each kind of ad is available and how
// long its panels last. Read from "house_ads.json" in the data folder, else defaults.
#pragma once

#include <string>
#include <vector>
#include "engine/core/ReflectFwd.h"

namespace kits {

struct HouseAdsSettings {
  static constexpr bool kIsRecord = true;
  static constexpr const char* kFileName = "house_ads.json";

  /// Chance (0..1) that a preload or a banner request finds an ad.
  float interstitialFillRate = 1.0f;
  float bannerFillRate = 1.0f;
  float rewardedFillRate = 1.0f;
  /// Real seconds a preload takes.
  float loadSeconds = 0.5f;
  /// Real seconds before an interstitial offers its close button.
  float interstitialCloseDelay = 3.0f;
  /// Real seconds that must pass between two interstitials; a request sooner fails.
  float interstitialMinInterval = 30.0f;
  /// Real seconds after the service starts during which no interstitial shows (the first
  /// screens of a run are the player's).
  float quietStartSeconds = 0.0f;
  /// Real seconds a rewarded video must be watched to complete.
  float rewardedSeconds = 15.0f;
  /// Seed of the fill-rate rolls; 0 picks one at random.
  unsigned seed = 0;
  /// What interstitials advertise (one is picked per interstitial).
  std::vector<std::string> promotions;

  /// The longest time setting: a day.
  static constexpr float kMaxSeconds = 86400.0f;

  /// Reads `path` over `defaults`. A missing file gives the defaults; an unreadable one,
  /// or one with values of the wrong kind or past a float's range, is logged as a warning
  /// naming the file and gives the defaults. Values out of range are clamped (rates to
  /// 0..1, times to 0..kMaxSeconds).
  static HouseAdsSettings Load(const std::string& path, const HouseAdsSettings& defaults);
  static HouseAdsSettings Load(const std::string& path);
  static void Reflect(eng::TypeBuilder<HouseAdsSettings>& t);
};

}  // namespace kits
