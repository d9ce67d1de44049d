#include "kits/ads/HouseAdsView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/EventList.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/ads/HouseAdPanelControl.h"
#include "kits/ads/HousePromotion.h"

namespace kits {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

constexpr Color kInk{1, 1, 1, 1};
constexpr Color kVideoBackdrop{0.04f, 0.04f, 0.07f, 1};
constexpr Color kVideoCard{0.13f, 0.14f, 0.20f, 1};
constexpr Color kBannerColor{0.09f, 0.16f, 0.32f, 1};

GameObject* Child(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::CreateIn(parent->scene(), name);
  go->transform().SetParent(&parent->transform(), false);
  return go;
}

// Anchors are fractions of the parent, and the size is added to the span between them: anchors {0,
// 0} and {1, 1} with size {0, 0} fill the parent.
eng::RectTransform* Rect(GameObject* go, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* rt = go->AddComponent<eng::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

/// Text over the given anchors of its parent; texts never take presses themselves.
eng::Text* Label(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, int fontSize,
                 eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter) {
  GameObject* go = Child(parent, name);
  Rect(go, anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* t = go->AddComponent<eng::Text>();
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->color = kInk;
  t->raycastTarget = false;
  return t;
}

// The image keeps its default raycastTarget, so callers switch it off on parts that are mere
// decoration.
eng::Image* Patch(GameObject* go, Color color) {
  auto* image = go->AddComponent<eng::Image>();
  image->color = color;
  return image;
}

/// Off screen at once (no more presses or drawing), gone at the end of the frame.
void Drop(GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  GameObject::Destroy(go);
}

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

/// Readable text on an accent colour.
Color InkOn(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f ? Color{0.1f, 0.1f, 0.12f, 1} : kInk; }

}  // namespace

GameObject* HouseAdsView::root() const { return root_.Get(); }

// Lets go of the objects without destroying them. The handles inside the panel may stay as they
// are: UpdatePanel runs only while panel_ is set, and the builders renew the ones it needs before
// setting that.
void HouseAdsView::Forget() {
  root_.Reset();
  banners_.Reset();
  panel_.Reset();
  panelKind_ = HouseAdPanel::None;
  strips_.clear();
}

void HouseAdsView::Remove() {
  // The service's destructor comes through here too, possibly after the engine is gone, when there
  // are no objects left to drop.
  if (eng::Engine::Exists()) Drop(root_.Get());
  Forget();
}

GameObject* HouseAdsView::BuildRoot() {
  // Clearing panelKind_ and strips_ as well makes Sync build the panel and the banners again under
  // the new root.
  Forget();
  GameObject* root = GameObject::Create("HouseAds");
  // An ad is an overlay of its own: it stays up while the game changes screens beneath it.
  GameObject::DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* scaler = root->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::CanvasScaleMode::ConstantPixelSize;
  root_ = root;
  // Banners first: the panel, built after them, is drawn over them and takes presses first.
  banners_ = Child(root, "Banners");
  return root;
}

void HouseAdsView::Sync() {
  if (!eng::Engine::Exists()) return;
  const HouseAdsScreen& s = service_.screen();
  // With nothing to show, the whole tree goes, canvas included; the next ad builds it anew.
  if (s.panel == HouseAdPanel::None && s.banners.empty()) {
    Remove();
    return;
  }
  GameObject* root = root_.Get();
  if (!root || !banners_) root = BuildRoot();

  // The short side of the screen is kShortSide units in either orientation.
  float shortSide = static_cast<float>(std::min(eng::Screen::width(), eng::Screen::height()));
  // Screens of 1920x1080 and 1080x1920 both give 1080 / kShortSide. Set on each Sync so that a
  // resize is followed; a screen without size gets 1 instead of a zero scale.
  root->GetComponent<eng::CanvasScaler>()->scaleFactor = shortSide > 0 ? shortSide / kShortSide : 1.0f;

  // The second test brings back a panel whose object was destroyed while the service still shows
  // it. If one interstitial replaces another between two calls, the kind is unchanged and the
  // objects are reused with the new promotion.
  if (panelKind_ != s.panel || (s.panel != HouseAdPanel::None && !panel_)) {
    Drop(panel_.Get());
    panel_.Reset();
    panelKind_ = s.panel;
    if (s.panel == HouseAdPanel::Interstitial) BuildInterstitial();
    if (s.panel == HouseAdPanel::RewardedVideo) BuildRewarded();
  }
  if (panel_) UpdatePanel();
  SyncBanners();
}

GameObject* HouseAdsView::BuildCloseButton(GameObject* panel, Vec2 size) {
  GameObject* go = Child(panel, "Close");
  Rect(go, {1, 1}, {1, 1}, {1, 1}, {-28, -28}, size);
  closeImage_ = Patch(go, Color::White());
  auto* button = go->AddComponent<eng::Button>();
  button->targetGraphic = closeImage_.Get();
  // Bound like a scene file binds it, so scripts find it by "HouseAdPanel.Close".
  button->onClick.calls.push_back({panel, "HouseAdPanel", "Close", {}});
  close_ = button;
  // Keys and a controller work the panel too: the close button has the focus, Escape closes.
  auto* scope = panel->AddComponent<eng::FocusScope>();
  scope->back = button;
  scope->first = button;
  closeLabel_ = Label(go, "Label", {0, 0}, {1, 1}, 36);
  return go;
}

// Lays out the parts and sets the fixed texts. What depends on the promotion is filled in by
// UpdatePanel, which the same Sync runs next.
void HouseAdsView::BuildInterstitial() {
  GameObject* panel = Child(root_.Get(), "Interstitial");
  Rect(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel->AddComponent<HouseAdPanelControl>()->service = service_.serial();
  // Full screen: every press lands on the panel, none on the game below.
  backdrop_ = Patch(panel, Color::Black());

  GameObject* card = Child(panel, "Card");
  card_ = Rect(card, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  cardImage_ = Patch(card, Color::White());
  Label(card, "Badge", {0.04f, 0.86f}, {0.3f, 0.97f}, 22, eng::TextAnchor::UpperLeft)->text = "AD";
  title_ = Label(card, "Title", {0.05f, 0.62f}, {0.95f, 0.86f}, 60);
  pitch_ = Label(card, "Pitch", {0.08f, 0.28f}, {0.92f, 0.6f}, 30);
  Label(card, "Where", {0.05f, 0.06f}, {0.95f, 0.22f}, 26)->text = "Now in this game: pick it from the mode selection";
  // Handles left from an earlier video are cleared, as this panel has neither a countdown text nor
  // a bar.
  countdown_.Reset();
  fill_.Reset();
  BuildCloseButton(panel, {96, 96});
  panel_ = panel;
}

void HouseAdsView::BuildRewarded() {
  GameObject* panel = Child(root_.Get(), "RewardedVideo");
  Rect(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel->AddComponent<HouseAdPanelControl>()->service = service_.serial();
  backdrop_ = Patch(panel, kVideoBackdrop);

  GameObject* card = Child(panel, "Card");
  card_ = Rect(card, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  cardImage_ = Patch(card, kVideoCard);
  title_ = Label(card, "Title", {0.05f, 0.68f}, {0.95f, 0.9f}, 48);
  title_->text = "Reward video";
  countdown_ = Label(card, "Countdown", {0.05f, 0.4f}, {0.95f, 0.66f}, 56);
  pitch_ = Label(card, "Hint", {0.05f, 0.06f}, {0.95f, 0.24f}, 26);

  GameObject* bar = Child(card, "Progress");
  // Both anchors are at height 0.3, so the bar is exactly 24 units high, while its width is 80% of
  // the card's.
  Rect(bar, {0.1f, 0.3f}, {0.9f, 0.3f}, {0.5f, 0.5f}, {0, 0}, {0, 24});
  Patch(bar, {0.3f, 0.3f, 0.36f, 1})->raycastTarget = false;
  GameObject* fill = Child(bar, "Fill");
  Rect(fill, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill_ = Patch(fill, {0.98f, 0.78f, 0.2f, 1});
  // Filled mode lets SetFillAmount show a share of the image without resizing it.
  fill_->type = eng::ImageType::Filled;
  fill_->fillMethod = eng::FillMethod::Horizontal;
  fill_->raycastTarget = false;
  BuildCloseButton(panel, {160, 80});
  panel_ = panel;
}

void HouseAdsView::UpdatePanel() {
  const HouseAdsScreen& s = service_.screen();
  // Landscape: a wide card in the middle; portrait: a tall one.
  if (auto* card = card_.Get()) {
    // The wider close button reaches 28 + 160 = 188 units in from the side, less than the 200 left
    // in landscape; the taller one reaches 28 + 96 = 124 down, less than the 160 left in portrait.
    if (eng::Screen::portrait()) card->Stretch(40, 160, 40, 160);
    else card->Stretch(200, 60, 200, 60);  // clear of the close button in the corner
  }
  // This governs presses on the button; a script calling Close directly is still checked by the
  // service.
  if (auto* button = close_.Get()) button->interactable = s.canClose;

  if (panelKind_ == HouseAdPanel::Interstitial) {
    HousePromotion promo = PromotionFor(s.promotion);
    if (auto* b = backdrop_.Get()) b->color = promo.background;
    if (auto* c = cardImage_.Get()) c->color = Darker(promo.background, 0.7f);
    if (auto* t = title_.Get()) t->text = promo.title;
    if (auto* t = pitch_.Get()) t->text = promo.pitch;
    if (auto* c = closeImage_.Get()) c->color = promo.accent;
    // Rounding up keeps 0 from showing during the wait: 2.1 s left reads 3 and 0.2 s reads 1.
    if (auto* t = closeLabel_.Get()) {
      // Until the close button appears, it counts down the seconds of the wait.
      t->text = s.canClose ? "X" : std::to_string(static_cast<int>(std::ceil(s.closeIn)));
      // White weighs 0.3 + 0.59 + 0.11 = 1, above 0.6, and gets dark ink; pure red weighs 0.3 and
      // gets white.
      t->color = InkOn(promo.accent);
    }
    return;
  }
  int seconds = static_cast<int>(std::ceil(s.remaining));
  if (auto* t = countdown_.Get()) t->text = s.completed ? "Reward earned!" : "Reward in " + std::to_string(seconds) + " s";
  if (auto* t = pitch_.Get())
    t->text = s.completed ? "Close to collect your reward" : "Skipping now gives no reward";
  float total = service_.settings().rewardedSeconds;
  // With 3.75 of 15 s left the bar stands at 1 - 0.25 = 0.75. A length of 0 would divide by zero,
  // so it shows as full.
  if (auto* f = fill_.Get()) f->SetFillAmount(total > 0 ? 1.0f - s.remaining / total : 1.0f);
  if (auto* c = closeImage_.Get()) c->color = s.completed ? Color{0.3f, 0.75f, 0.35f, 1} : Color{0.45f, 0.45f, 0.5f, 1};
  if (auto* t = closeLabel_.Get()) {
    t->text = s.completed ? "Close" : "Skip";
    t->fontSize = 30;
  }
}

void HouseAdsView::SyncBanners() {
  const std::vector<HouseAdBanner>& shown = service_.screen().banners;
  std::erase_if(strips_, [&](const Strip& strip) {
    bool keep = strip.object && std::any_of(shown.begin(), shown.end(), [&](const HouseAdBanner& b) { return b.view == strip.view; });
    if (!keep) Drop(strip.object.Get());
    return !keep;
  });
  const std::vector<std::string> promotions = shown.empty() ? std::vector<std::string>() : service_.Promotions();
  for (size_t i = 0; i < shown.size(); ++i) {
    auto it = std::find_if(strips_.begin(), strips_.end(), [&](const Strip& strip) { return strip.view == shown[i].view; });
    if (it == strips_.end()) {
      GameObject* go = Child(banners_.Get(), "Banner " + std::to_string(shown[i].view));
      Rect(go, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBannerHeight});
      // Takes the presses that land on the strip; the rest of the screen stays the game's.
      Patch(go, kBannerColor);
      Label(go, "Text", {0.03f, 0}, {0.97f, 1}, 26);
      strips_.push_back({shown[i].view, go});
      it = strips_.end() - 1;
    }
    // What it advertises follows the moment (a mode opened meanwhile is no longer offered).
    std::string name = promotions.empty() ? std::string() : promotions[(shown[i].view - 1) % promotions.size()];
    HousePromotion promo = PromotionFor(name);
    if (eng::Transform* label = it->object->transform().Find("Text"))
      if (auto* text = label->gameObject().GetComponent<eng::Text>()) {
        text->text = promo.banner;
        text->color = promo.accent;
      }
    // Stacked up from the bottom edge in the order they were shown.
    it->object->GetComponent<eng::RectTransform>()->anchoredPosition = {0, kBannerHeight * static_cast<float>(i)};
  }
}

}  // namespace kits
