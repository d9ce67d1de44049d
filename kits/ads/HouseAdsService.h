// The local "house ads" mediation service: interstitial panels that advertise one of the
// game's own modes, a banner strip per handle and rewarded-video countdown panels. Timers
// run on the engine's real (unscaled) clock; events are raised from the engine's frame, on
// the main thread. What is on screen is kept as state (HouseAdsScreen); its HouseAdsView
// shows that state as UI objects above the game's UI.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ReflectFwd.h"
#include "kits/ads/HouseAdsSettings.h"
#include "kits/ads/IAdService.h"

namespace kits {

/// Which panel is up.
enum class HouseAdPanel { None, Interstitial, RewardedVideo };

class HouseAdsView;

struct HouseAdBanner {
  static constexpr bool kIsRecord = true;
  int view = 0;       // banner view handle id
  int placement = 0;
  static void Reflect(eng::TypeBuilder<HouseAdBanner>& t);
};

/// What the service shows right now.
struct HouseAdsScreen {
  static constexpr bool kIsRecord = true;
  HouseAdPanel panel = HouseAdPanel::None;
  int placement = 0;
  /// Interstitial: the mode it advertises.
  std::string promotion;
  /// Whether the panel's close button is offered: an interstitial after its wait, a
  /// rewarded video always (closing before the end forfeits the reward).
  bool canClose = false;
  /// Interstitial: real seconds until the close button appears.
  float closeIn = 0;
  /// Rewarded video: real seconds still to watch.
  float remaining = 0;
  /// Rewarded video: watched to the end.
  bool completed = false;
  /// Banner strips at the bottom of the screen, one per shown handle.
  std::vector<HouseAdBanner> banners;
  static void Reflect(eng::TypeBuilder<HouseAdsScreen>& t);
};

class HouseAdsService final : public IAdService {
 public:
  explicit HouseAdsService(HouseAdsSettings settings = {});
  ~HouseAdsService() override;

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

  const HouseAdsScreen& screen() const { return screen_; }
  /// The player closes the panel: false while an interstitial's close button is not yet
  /// offered or when nothing is on screen.
  bool Close();
  /// Advances the timers by `realSeconds` and raises the events that are due. The engine
  /// hook of RegisterAdsTypes calls it once per frame for every live service.
  void Tick(float realSeconds);
  /// A frame has begun: an interstitial up since the last frame has been on screen.
  void FrameBegun();
  /// The game is leaving its screen. An interstitial that came up in the frame that left the
  /// old screen was asked for by a screen the player has already left (a button pressed
  /// while its request was due): it goes away unseen and counts as failed to show.
  void LeavingScene();

  bool initialized() const { return initialized_; }
  bool userConsent() const { return consent_; }
  bool interstitialReady() const { return interstitial_.state == Load::Ready; }
  bool rewardedReady() const { return rewarded_.state == Load::Ready; }
  const HouseAdsSettings& settings() const { return settings_; }
  /// Who decides what the ads advertise right now: the game hands in a function giving the
  /// promotions that fit the moment (modes not yet opened, never the one being played). An
  /// empty answer, or none handed in, falls back to the settings' list.
  void SetPromotionPicker(std::function<std::vector<std::string>()> picker) { picker_ = std::move(picker); }
  /// The promotions that fit now.
  std::vector<std::string> Promotions() const;
  /// What shows the screen as UI objects.
  HouseAdsView& view() { return *view_; }
  /// A number of this service that no other service of the run has.
  int serial() const { return serial_; }

  /// Every live service (normally one), for the engine hook and scripts.
  static const std::vector<HouseAdsService*>& Live();
  /// The live service with that serial number, or null.
  static HouseAdsService* FindBySerial(int serial);

 private:
  enum class Load { Empty, Loading, Ready };
  struct Slot {
    Load state = Load::Empty;
    float timer = 0;
  };
  void StartLoad(Slot& slot);
  void AdvanceLoad(Slot& slot, float dt, float fillRate);
  bool Roll(float fillRate);
  void ClosePanel();

  HouseAdsSettings settings_;
  std::mt19937 rng_;
  bool initialized_ = false;
  bool consent_ = false;
  double clock_ = 0;
  double lastInterstitial_ = -1e18;
  // The interstitial on screen came up in the frame running now (not yet seen a frame begin).
  bool freshInterstitial_ = false;
  double lastBeforeFresh_ = -1e18;
  int interstitialNumber_ = 0;  // counts interstitials put on screen
  int droppedNumber_ = 0;       // the one LeavingScene took away
  Slot interstitial_, rewarded_;
  int nextBannerView_ = 1;
  std::vector<int> createdViews_;
  HouseAdsScreen screen_;
  std::vector<std::function<void()>> due_;  // events waiting for the next tick
  int serial_ = 0;
  std::function<std::vector<std::string>()> picker_;
  std::unique_ptr<HouseAdsView> view_;
};


}  // namespace kits
