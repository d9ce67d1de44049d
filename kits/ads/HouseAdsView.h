// Shows what a house ads service has on screen as UI objects of the active scene: a canvas
// above every game canvas holding the interstitial or rewarded-video panel (full screen, so
// every press lands on it) and the banner strips at the bottom. The service's engine hooks
// keep it in step once per frame; what it shows follows HouseAdsScreen and nothing else.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "kits/ads/HouseAdsService.h"

namespace eng {
class Button;
class CanvasScaler;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace kits {

class HouseAdsView {
 public:
  /// Above the game's canvases.
  static constexpr int kSortingOrder = 30000;
  /// The layout is made for a short screen side of this many canvas units.
  static constexpr float kShortSide = 720;
  /// Under a tenth of the short side, so the game keeps its screen.
  static constexpr float kBannerHeight = 64;

  explicit HouseAdsView(const HouseAdsService& service) : service_(service) {}
  HouseAdsView(const HouseAdsView&) = delete;
  HouseAdsView& operator=(const HouseAdsView&) = delete;

  /// Builds, updates or removes the objects so they show the service's screen now.
  void Sync();
  /// Destroys every object shown.
  void Remove();
  /// Lets go of the objects without destroying them (their scene or engine is going away).
  void Forget();
  /// The canvas object, while something is shown.
  eng::GameObject* root() const;

 private:
  struct Strip {
    int view = 0;
    eng::Ref<eng::GameObject> object;
  };
  eng::GameObject* BuildRoot();
  void BuildInterstitial();
  void BuildRewarded();
  void UpdatePanel();
  void SyncBanners();
  eng::GameObject* BuildCloseButton(eng::GameObject* panel, eng::Vec2 size);

  const HouseAdsService& service_;
  eng::Ref<eng::GameObject> root_, banners_, panel_;
  HouseAdPanel panelKind_ = HouseAdPanel::None;
  std::vector<Strip> strips_;
  // Parts of the panel that change while it is up.
  eng::Ref<eng::RectTransform> card_;
  eng::Ref<eng::Button> close_;
  eng::Ref<eng::Text> closeLabel_, title_, pitch_, countdown_;
  eng::Ref<eng::Image> backdrop_, cardImage_, closeImage_, fill_;
};

}  // namespace kits
