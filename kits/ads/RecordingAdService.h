// A stand-in ad service for tests: records every call as a line of text ("ShowBanner #1 0")
// and raises events only when the test says so.
#pragma once

#include <string>
#include <vector>

#include "kits/ads/IAdService.h"

namespace kits {

class RecordingAdService final : public IAdService {
 public:
  void Initialize(bool userConsent) override;
  void PreloadInterstitial() override;
  void PreloadRewardedVideo() override;
  void ShowInterstitial(int placement) override;
  BannerView CreateBannerView() override;
  void ShowBanner(BannerView view, int placement) override;
  void HideBanner(BannerView view) override;
  void HideAllAds() override;
  bool IsRewardedVideoReady(int placement) override;
  void ShowRewardedVideo(int placement) override;

  /// Calls in order: "Initialize true", "PreloadInterstitial", "PreloadRewardedVideo",
  /// "ShowInterstitial 4", "CreateBannerView", "ShowBanner #1 0", "HideBanner #1",
  /// "HideAllAds", "IsRewardedVideoReady 15", "ShowRewardedVideo 15".
  std::vector<std::string> calls;
  /// Answer of IsRewardedVideoReady.
  bool rewardedReady = true;

 private:
  int nextView_ = 1;
};

}  // namespace kits
