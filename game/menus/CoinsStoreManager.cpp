/*
 * Counts finished rewarded videos toward coin packs and pays a pack's coins when its count reaches
 * the target. ShowRewardedVideo asks the ad service for a video and notes the pack in index; the
 * service's completion event then leads to RewardVideoCompleted, which raises that pack's counter,
 * pays if due and refreshes the texts. The counters live in the GameManager, not in the screen,
 * while the subscription to the event is held from OnEnable to OnDisable. The offer wall starts
 * videos without choosing a pack and reads the store's index and counter for its own line.
 */
#include "game/menus/CoinsStoreManager.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/CoinBalance.h"
#include "game/services/KVR_AdsManager.h"
#include "kits/ads/IAdService.h"
#include "kits/collect/CollectAnimation.h"

namespace game {
namespace {

// Maps pack 0, 1 or 2 to its counter in the GameManager. Callers taking a number from outside must
// test for null, which stands for any other pack.
int* PackCounter(int pack) {
  GameManager& g = GameManager::Instance();
  switch (pack) {
    case 0: return &g._videosCount1;
    case 1: return &g._videosCount2;
    case 2: return &g._videosCount3;
    default: return nullptr;
  }
}

}  // namespace

void CoinsStoreManager::OnEnable() {
  // The handler id doubles as the subscribed flag: a second subscription would count each video
  // twice.
  if (kits::IAdService* s = kits::AdService::Instance(); s && !completedHandler_)
    completedHandler_ = s->RewardedVideoCompleted.Subscribe([this] { RewardVideoCompleted(); });
}

void CoinsStoreManager::OnDisable() {
  if (completedHandler_)
    if (kits::IAdService* s = kits::AdService::Instance()) s->RewardedVideoCompleted.Unsubscribe(completedHandler_);
  // Cleared even when the service is gone, so the next OnEnable can subscribe again.
  completedHandler_ = 0;
  // Leaving the store stops the message's timeout with its routines: a message left up would
  // stay for good, so none outlasts the visit.
  HideMessages();
  delay_ = {};
}

void CoinsStoreManager::Start() {
  for (int k = 0; k < 3; ++k)
    if (k < static_cast<int>(VideoCountText.size()))
      if (eng::Text* t = VideoCountText[static_cast<size_t>(k)].Get()) t->text = std::to_string(*PackCounter(k));
  if (eng::Text* t = CoinsText.Get()) t->text = std::to_string(CoinBalance::Coins());
}

void CoinsStoreManager::ShowRewardedVideo(int PackNbr) {
  kits::IAdService* s = kits::AdService::Instance();
  const int placement = static_cast<int>(RewardSequenceID);
  // A refused request returns before index is set, so a video already under way still counts for
  // its own pack.
  if (!s || !s->IsRewardedVideoReady(placement)) {
    ShowMessage(NoVideoPanel.Get());
    return;
  }
  s->ShowRewardedVideo(placement);
  s->PreloadRewardedVideo();  // the next video loads while this one plays
  index = PackNbr;
}

void CoinsStoreManager::ShowMessage(eng::GameObject* message) {
  // One message at a time, each for its 2 seconds after the last time it was asked for.
  if (delay_) StopCoroutine(delay_);
  HideMessages();
  if (message) message->SetActive(true);
  delay_ = StartCoroutine(Delay());
}

void CoinsStoreManager::HideMessages() {
  if (eng::GameObject* o = NoVideoPanel.Get()) o->SetActive(false);
  if (eng::GameObject* o = Congratulation.Get()) o->SetActive(false);
}

eng::Coroutine CoinsStoreManager::Delay() {
  co_await eng::WaitForSeconds(2);
  HideMessages();
  // The finished routine drops its own handle, so the next ShowMessage has nothing to stop.
  delay_ = {};
}

void CoinsStoreManager::RewardVideoCompleted() {
  const int k = index;
  int* counter = PackCounter(k);
  // This also proves k is 0 to 2, so the list lookups below need to check only the upper end.
  if (!counter) return;
  *counter += 1;
  eng::Text* text = k < static_cast<int>(VideoCountText.size()) ? VideoCountText[static_cast<size_t>(k)].Get() : nullptr;
  const int needed = k < static_cast<int>(TotalVideos.size()) ? TotalVideos[static_cast<size_t>(k)] : 0;
  // The counter rises by one from 0, so it meets its target exactly: with a target of 2, the first
  // video shows "1" and the second pays and returns to 0. A pack without a target gets 0 here,
  // which a counter just raised does not equal, so it pays nothing.
  if (*counter == needed) {
    const int price = k < static_cast<int>(PackPrice.size()) ? PackPrice[static_cast<size_t>(k)] : 0;
    if (eng::GameObject* o = CoinPopPosition.Get()) o->SetActive(true);
    CoinBalance::Earn(price);  // the screen's balance counts it up
    ShowMessage(Congratulation.Get());
    if (kits::CollectAnimation* kit = kits::CollectAnimation::instance()) kit->Throw(_quantity);
    if (text) text->text = "0";
    *counter = 0;
  } else if (text) {
    text->text = std::to_string(*counter);
  }
  // Comes last so that the wall reads the counter after a payout has reset it.
  if (auto* wall = gameObject().GetComponent<KVR_OfferWall>()) wall->UpdatePackInfo();
}

int CoinsStoreManager::VideosWatched(int pack) {
  const int* counter = PackCounter(pack);
  return counter ? *counter : 0;
}

// With the default lists, pack 1 after one video reads "the 600 COINS pack: 1 / 4 watched".
// Without a text, a store on the same object or list entries for the pack, the old text stays.
void KVR_OfferWall::UpdatePackInfo() {
  eng::Text* info = PackInfo.Get();
  const auto* store = gameObject().GetComponent<CoinsStoreManager>();
  if (!info || !store) return;
  const int k = store->index;
  if (k < 0 || k >= static_cast<int>(store->TotalVideos.size()) || k >= static_cast<int>(store->PackPrice.size())) return;
  info->text = "Every video you watch here counts for\nthe " + std::to_string(store->PackPrice[static_cast<size_t>(k)]) +
               " COINS pack: " + std::to_string(CoinsStoreManager::VideosWatched(k)) + " / " +
               std::to_string(store->TotalVideos[static_cast<size_t>(k)]) + " watched";
}

void KVR_OfferWall::Start() {
  if (eng::GameObject* o = OfferWall.Get()) o->SetActive(false);
}

// Leaves the store's index alone, so the pack chosen last in the store gets the credit.
void KVR_OfferWall::ShowRewardedVideo() {
  KVR_AdsManager::ShowRewardedVideo(SequenceID, "Rewarded Video");
  // The next video loads while this one plays, so the wall's button works again after it.
  if (kits::IAdService* s = kits::AdService::Instance()) s->PreloadRewardedVideo();
}

void CoinsStoreManager::Reflect(eng::TypeBuilder<CoinsStoreManager>& t) {
  t.Field("CoinsText", &CoinsStoreManager::CoinsText)
      .Field("VideoCountText", &CoinsStoreManager::VideoCountText)
      .Field("TotalVideos", &CoinsStoreManager::TotalVideos)
      .Field("PackPrice", &CoinsStoreManager::PackPrice)
      .Field("NoVideoPanel", &CoinsStoreManager::NoVideoPanel)
      .Field("Congratulation", &CoinsStoreManager::Congratulation)
      .Field("CoinPopPosition", &CoinsStoreManager::CoinPopPosition)
      .Field("_quantity", &CoinsStoreManager::_quantity)
      .Field("RewardSequenceID", &CoinsStoreManager::RewardSequenceID)
      .Field("index", &CoinsStoreManager::index)
      .Method("ShowRewardedVideo", &CoinsStoreManager::ShowRewardedVideo);
}

void KVR_OfferWall::Reflect(eng::TypeBuilder<KVR_OfferWall>& t) {
  t.Field("OfferWall", &KVR_OfferWall::OfferWall)
      .Field("SequenceID", &KVR_OfferWall::SequenceID)
      .Field("PackInfo", &KVR_OfferWall::PackInfo)
      .Method("ShowRewardedVideo", &KVR_OfferWall::ShowRewardedVideo)
      .Method("UpdatePackInfo", &KVR_OfferWall::UpdatePackInfo);
}

}  // namespace game
