/*
 * Stands between the game's screens and the ad service, filtering requests by facts the game
 * supplies as callbacks. A request first looks up the service, then interstitials and banners stop
 * if ads are removed, and interstitials also stop during driving. What passes is logged and
 * forwarded with the placement as a number. Results do not come back through these calls.
 */
#include "game/services/KVR_AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {
namespace {

kits::IAdService* Service() {
  kits::IAdService* s = kits::AdService::Instance();
  if (!s) eng::Debug::LogWarning("Ad Service Instance Not Found !");
  return s;
}

AdGameFacts& Facts() {
  static AdGameFacts facts;
  return facts;
}

// An unset callback counts as false, so requests made before SetGameFacts are not blocked.
bool AdsRemoved() { return Facts().adsRemoved && Facts().adsRemoved(); }

/// A level is being driven: between its start and its end, while the game runs (a paused
/// game may show its pause interstitial).
bool Driving() {
  // Time is read only once the engine is known to exist; the order of the tests matters.
  return Facts().levelInPlay && Facts().levelInPlay() && eng::Engine::Exists() && eng::Time::timeScale() > 0;
}

std::string Request(const char* what, AdPlacement placement, const std::string& scene) {
  return std::string(what) + " ----------> Sequence ID : " + AdPlacementName(placement) + " | Scene : " + scene;
}

int Id(AdPlacement p) { return static_cast<int>(p); }

}  // namespace

void KVR_AdsManager::SetGameFacts(AdGameFacts facts) { Facts() = std::move(facts); }

std::vector<std::string> KVR_AdsManager::Promotions() {
  return Facts().promotions ? Facts().promotions() : std::vector<std::string>();
}

void KVR_AdsManager::ShowInterstitial(AdPlacement sequenceID, const std::string& SceneName) {
  kits::IAdService* s = Service();
  if (!s || AdsRemoved()) return;
  // Never over the road the player is driving.
  if (Driving()) return;
  eng::Debug::Log(Request("Show Ad Called", sequenceID, SceneName));
  s->ShowInterstitial(Id(sequenceID));
}

void KVR_AdsManager::ShowBanner(AdPlacement sequenceID, const std::string& SceneName) {
  kits::IAdService* s = Service();
  if (!s || AdsRemoved()) return;
  eng::Debug::Log(Request("Show Banner Called", sequenceID, SceneName));
  // Created on the first request that passes the checks, then reused, so HideBanner has the same
  // handle to hide.
  if (!BannerView) BannerView = s->CreateBannerView();
  s->ShowBanner(BannerView, Id(sequenceID));
}

void KVR_AdsManager::HideBanner() {
  kits::IAdService* s = Service();
  if (!s) return;
  eng::Debug::Log("Hide Banner Called ---------->");
  // No banner was ever requested, so there is no handle to pass on.
  if (!BannerView) return;
  s->HideBanner(BannerView);
}

void KVR_AdsManager::ShowRewardedVideo(AdPlacement sequenceID, const std::string& SceneName) {
  kits::IAdService* s = Service();
  if (!s) return;
  eng::Debug::Log(Request("Show Ad Called", sequenceID, SceneName));
  s->ShowRewardedVideo(Id(sequenceID));
}

void KVR_AdsManager::RemoveAdvertisements() {
  kits::IAdService* s = Service();
  if (!s) return;
  // This only clears what is on screen; later requests are held back by the adsRemoved fact, which
  // is not changed here.
  HideBanner();
  s->HideAllAds();
}

}  // namespace game
