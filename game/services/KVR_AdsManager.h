// The game's way to request ads: checks that the ad service exists and that the player has
// not had ads removed, logs every request and forwards it with its placement.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/services/AdPlacement.h"
#include "kits/ads/IAdService.h"

namespace game {

/// The two facts of the game the ad requests go by, handed in by the game when its types
/// are registered. Unset, ads are not removed and no level is being driven.
struct AdGameFacts {
  /// The player has had the ads removed.
  std::function<bool()> adsRemoved;
  /// A level is being driven (interstitials wait until it ends or is paused).
  std::function<bool()> levelInPlay;
  /// What the house ads may advertise now: the modes the player has not opened yet, never
  /// the one being played ("Studio Games" once everything is open).
  std::function<std::vector<std::string>()> promotions;
};

class KVR_AdsManager {
 public:
  static void SetGameFacts(AdGameFacts facts);
  /// The promotions that fit now (the game's fact; empty when it is not handed in).
  static std::vector<std::string> Promotions();

  /// The banner view handle: none until the first banner request, then reused for the run.
  static inline kits::BannerView BannerView;

  /// Full-screen interstitial; dropped when ads are removed.
  static void ShowInterstitial(AdPlacement sequenceID, const std::string& SceneName);
  /// The banner; dropped when ads are removed.
  static void ShowBanner(AdPlacement sequenceID, const std::string& SceneName);
  static void HideBanner();
  /// A rewarded video; offered whether or not ads are removed. The outcome arrives only
  /// through the service's events.
  static void ShowRewardedVideo(AdPlacement sequenceID, const std::string& SceneName);
  /// Hides the banner and every ad on screen.
  static void RemoveAdvertisements();

  /// Forgets the banner handle, as a new launch would (tests).
  static void ResetForNewRun() { BannerView = {}; }
};

}  // namespace game
