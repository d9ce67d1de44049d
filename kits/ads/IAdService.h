// What the game needs of an ad mediation service: initialise with consent, preload and show
// interstitials, banners per handle and rewarded videos at placements, and the shown /
// failed / completed events (raised on the main thread). AdService holds the one service
// object of the run, or none (a game without ads).
#pragma once

#include <memory>

#include "kits/ads/AdSignal.h"

namespace kits {

/// Handle of a banner view; the empty handle (id 0) is no banner.
struct BannerView {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const BannerView&) const = default;
};

class IAdService {
 public:
  virtual ~IAdService() = default;

  virtual void Initialize(bool userConsent) = 0;
  virtual void PreloadInterstitial() = 0;
  virtual void PreloadRewardedVideo() = 0;
  virtual void ShowInterstitial(int placement) = 0;
  virtual BannerView CreateBannerView() = 0;
  virtual void ShowBanner(BannerView view, int placement) = 0;
  virtual void HideBanner(BannerView view) = 0;
  virtual void HideAllAds() = 0;
  virtual bool IsRewardedVideoReady(int placement) = 0;
  virtual void ShowRewardedVideo(int placement) = 0;

  AdSignal<int> InterstitialShown;         // placement
  AdSignal<int> InterstitialFailedToShow;  // placement
  AdSignal<> RewardedVideoShown;
  AdSignal<> RewardedVideoFailedToShow;
  /// Raised for every rewarded video watched to the end, whoever asked for it.
  AdSignal<> RewardedVideoCompleted;
};

/// The service object of the run; none when the game runs without ads.
class AdService {
 public:
  static IAdService* Instance();
  /// Makes `service` the service object (replacing and destroying any earlier one).
  static IAdService* Install(std::unique_ptr<IAdService> service);
  template <typename T, typename... A>
  static T* InstallNew(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = s.get();
    Install(std::move(s));
    return raw;
  }
  /// No service from now on.
  static void Remove();
};

}  // namespace kits
