/*
 * Simulates an ad network inside the game: ads load on a timer, may fail to fill, and appear as
 * state in screen_. Interstitials and rewarded videos each have one load slot and share a single
 * panel, while banners are listed separately. Show calls change screen_ at once but queue their
 * events in due_, which Tick raises later, so a caller never gets its result inside its own call.
 * Initialize must come first, since loads do not start and banners do not show without it, and
 * Tick must run regularly to move timers and events.
 */
#include "kits/ads/HouseAdsService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "kits/ads/HouseAdPanelControl.h"
#include "kits/ads/HouseAdsView.h"

namespace kits {
namespace {
std::vector<HouseAdsService*>& LiveList() {
  // Never destroyed: a scene unloaded while the program exits still finds it.
  static auto* list = new std::vector<HouseAdsService*>;
  return *list;
}
}  // namespace

const std::vector<HouseAdsService*>& HouseAdsService::Live() { return LiveList(); }

HouseAdsService* HouseAdsService::FindBySerial(int serial) {
  // Looking up by number lets a holder outlive the service: the destructor takes it off the list,
  // and the search then gives null instead of a dangling pointer.
  for (HouseAdsService* s : LiveList())
    if (s->serial_ == serial) return s;
  return nullptr;
}

// A seed of 0 draws a random one; another value makes the rolls repeatable. The generator reads
// settings_, not the moved-from parameter, so settings_ has to be declared before rng_.
HouseAdsService::HouseAdsService(HouseAdsSettings settings)
    : settings_(std::move(settings)),
      rng_(settings_.seed ? settings_.seed : std::random_device{}()),
      view_(std::make_unique<HouseAdsView>(*this)) {
  static int lastSerial = 0;
  serial_ = ++lastSerial;
  LiveList().push_back(this);
}

HouseAdsService::~HouseAdsService() {
  std::erase(LiveList(), this);
  view_->Remove();
}

void HouseAdsService::Initialize(bool userConsent) {
  initialized_ = true;
  consent_ = userConsent;
}

bool HouseAdsService::Roll(float fillRate) {
  // Rates at or beyond the ends skip the generator, so they do not shift a seeded sequence.
  if (fillRate >= 1.0f) return true;
  if (fillRate <= 0.0f) return false;
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_) < fillRate;
}

void HouseAdsService::StartLoad(Slot& slot) {
  // Asking again while an ad is loading or ready changes nothing, so repeated preloads do not
  // restart the timer.
  if (!initialized_ || slot.state != Load::Empty) return;
  slot.state = Load::Loading;
  slot.timer = settings_.loadSeconds;
}

void HouseAdsService::AdvanceLoad(Slot& slot, float dt, float fillRate) {
  if (slot.state != Load::Loading) return;
  slot.timer -= dt;
  // A load without fill returns to Empty and is not retried until the next preload call. With
  // loadSeconds at 2 and ticks of 0.5, the roll falls on the fourth tick.
  if (slot.timer <= 0) slot.state = Roll(fillRate) ? Load::Ready : Load::Empty;
}

void HouseAdsService::PreloadInterstitial() { StartLoad(interstitial_); }
void HouseAdsService::PreloadRewardedVideo() { StartLoad(rewarded_); }

std::vector<std::string> HouseAdsService::Promotions() const {
  if (picker_) {
    std::vector<std::string> now = picker_();
    if (!now.empty()) return now;
  }
  return settings_.promotions;
}

void HouseAdsService::ShowInterstitial(int placement) {
  // With an interval of 180 and the last interstitial at 100 on the clock, requests before 280 are
  // refused. A refusal leaves a loaded ad in its slot.
  bool capped = clock_ - lastInterstitial_ < settings_.interstitialMinInterval || clock_ < settings_.quietStartSeconds;
  if (!initialized_ || capped || interstitial_.state != Load::Ready || screen_.panel != HouseAdPanel::None) {
    due_.push_back([this, placement] { InterstitialFailedToShow.Raise(placement); });
    return;
  }
  interstitial_.state = Load::Empty;
  // Kept so that LeavingScene can put the previous time back.
  lastBeforeFresh_ = lastInterstitial_;
  lastInterstitial_ = clock_;
  freshInterstitial_ = true;
  int number = ++interstitialNumber_;
  screen_.panel = HouseAdPanel::Interstitial;
  screen_.placement = placement;
  screen_.promotion.clear();
  if (const std::vector<std::string> promotions = Promotions(); !promotions.empty())
    screen_.promotion = promotions[std::uniform_int_distribution<size_t>(0, promotions.size() - 1)(rng_)];
  screen_.closeIn = settings_.interstitialCloseDelay;
  screen_.canClose = screen_.closeIn <= 0;
  screen_.remaining = 0;
  screen_.completed = false;
  due_.push_back([this, placement, number] {
    // Decided when the event is raised, not when it is queued: if interstitial 3 was withdrawn by
    // LeavingScene in between, droppedNumber_ is 3 and the request reports failure.
    if (number == droppedNumber_) InterstitialFailedToShow.Raise(placement);
    else InterstitialShown.Raise(placement);
  });
}

void HouseAdsService::FrameBegun() { freshInterstitial_ = false; }

void HouseAdsService::LeavingScene() {
  // Only an interstitial opened since the last FrameBegun is withdrawn; an older one stays up.
  if (!freshInterstitial_ || screen_.panel != HouseAdPanel::Interstitial) return;
  freshInterstitial_ = false;
  droppedNumber_ = interstitialNumber_;
  // Never seen: it does not count against the interval either.
  lastInterstitial_ = lastBeforeFresh_;
  ClosePanel();
}

BannerView HouseAdsService::CreateBannerView() {
  BannerView v{nextBannerView_++};
  createdViews_.push_back(v.id);
  return v;
}

void HouseAdsService::ShowBanner(BannerView view, int placement) {
  if (!initialized_ || std::find(createdViews_.begin(), createdViews_.end(), view.id) == createdViews_.end()) return;
  auto it = std::find_if(screen_.banners.begin(), screen_.banners.end(), [&](const HouseAdBanner& b) { return b.view == view.id; });
  // A banner already showing just takes the new placement, without another fill roll that could
  // lose it.
  if (it != screen_.banners.end()) {
    it->placement = placement;
    return;
  }
  if (Roll(settings_.bannerFillRate)) screen_.banners.push_back({view.id, placement});
}

void HouseAdsService::HideBanner(BannerView view) {
  std::erase_if(screen_.banners, [&](const HouseAdBanner& b) { return b.view == view.id; });
}

void HouseAdsService::ClosePanel() {
  HouseAdsScreen fresh;
  // The banners are carried over, since closing a panel resets everything else in screen_ to its
  // defaults.
  fresh.banners = std::move(screen_.banners);
  screen_ = std::move(fresh);
}

void HouseAdsService::HideAllAds() {
  screen_.banners.clear();
  ClosePanel();
}

bool HouseAdsService::IsRewardedVideoReady(int) { return initialized_ && rewarded_.state == Load::Ready; }

void HouseAdsService::ShowRewardedVideo(int placement) {
  if (!IsRewardedVideoReady(placement) || screen_.panel != HouseAdPanel::None) {
    due_.push_back([this] { RewardedVideoFailedToShow.Raise(); });
    return;
  }
  rewarded_.state = Load::Empty;
  screen_.panel = HouseAdPanel::RewardedVideo;
  screen_.placement = placement;
  screen_.promotion.clear();
  screen_.remaining = settings_.rewardedSeconds;
  // The video can be closed from the start, but ClosePanel discards the countdown, so closing
  // early means no completion event.
  screen_.canClose = true;
  screen_.closeIn = 0;
  screen_.completed = false;
  due_.push_back([this] { RewardedVideoShown.Raise(); });
}

bool HouseAdsService::Close() {
  if (screen_.panel == HouseAdPanel::None || !screen_.canClose) return false;
  ClosePanel();
  return true;
}

void HouseAdsService::Tick(float dt) {
  // A negative step counts as zero, so the clock and timers never run backwards.
  dt = std::max(0.0f, dt);
  clock_ += dt;
  AdvanceLoad(interstitial_, dt, settings_.interstitialFillRate);
  AdvanceLoad(rewarded_, dt, settings_.rewardedFillRate);
  if (screen_.panel == HouseAdPanel::Interstitial && !screen_.canClose) {
    screen_.closeIn = std::max(0.0f, screen_.closeIn - dt);
    screen_.canClose = screen_.closeIn <= 0;
  }
  if (screen_.panel == HouseAdPanel::RewardedVideo && !screen_.completed) {
    screen_.remaining = std::max(0.0f, screen_.remaining - dt);
    if (screen_.remaining <= 0) {
      // Watched to the end: the one completion of this video.
      screen_.completed = true;
      due_.push_back([this] { RewardedVideoCompleted.Raise(); });
    }
  }
  // Handlers may ask for more ads; what they cause is raised on the next tick.
  std::vector<std::function<void()>> now;
  // The queue is emptied before the calls, as a handler that requests an ad appends to due_ and
  // would otherwise disturb the loop over it.
  now.swap(due_);
  for (auto& raise : now) raise();
}

void HouseAdBanner::Reflect(eng::TypeBuilder<HouseAdBanner>& t) {
  t.Field("view", &HouseAdBanner::view).Field("placement", &HouseAdBanner::placement);
}

void HouseAdsScreen::Reflect(eng::TypeBuilder<HouseAdsScreen>& t) {
  t.Field("panel", &HouseAdsScreen::panel)
      .Field("placement", &HouseAdsScreen::placement)
      .Field("promotion", &HouseAdsScreen::promotion)
      .Field("canClose", &HouseAdsScreen::canClose)
      .Field("closeIn", &HouseAdsScreen::closeIn)
      .Field("remaining", &HouseAdsScreen::remaining)
      .Field("completed", &HouseAdsScreen::completed)
      .Field("banners", &HouseAdsScreen::banners);
}

}  // namespace kits
