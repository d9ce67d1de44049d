/*
 * Unlocks the puzzle mode either for coins or for watched videos; both routes end in the same
 * saved unlock, opened mode button and congratulation panel. The coin route finishes within one
 * call. The video route is asynchronous: the button press subscribes to the ad service's
 * completion event, and the handler counts down a number kept in GameManager, then unsubscribes. A
 * refusal on either route shows one of two notices, which share a single hide timer.
 */
#include "game/menus/PurchasePanel.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/CoinBalance.h"
#include "game/core/CurrentRecord.h"
#include "game/core/GameManager.h"
#include "game/core/Modes.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SceneChange.h"
#include "game/core/SaveData.h"
#include "kits/ads/IAdService.h"

namespace game {
namespace {

void Show(eng::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void PurchasePanel::Start() { ShowRemaining(); }

void PurchasePanel::OnDestroy() {
  // The handler points at this panel: it must not outlive it.
  if (completedHandler_)
    if (kits::IAdService* s = kits::AdService::Instance()) s->RewardedVideoCompleted.Unsubscribe(completedHandler_);
  // Zero stands for "not subscribed", here and in the two video methods.
  completedHandler_ = 0;
}

void PurchasePanel::ShowRemaining() {
  if (eng::Text* t = VideoCountText.Get())
    t->text = "REMAINING:   " + std::to_string(GameManager::Instance()._CarEscapeModevideosCount);
}

// Stops the running timer first: with notices shown at 0 s and 1.5 s, the old timer would
// otherwise hide the second after only half a second.
void PurchasePanel::ShowMessage(eng::GameObject* shown, eng::GameObject* hidden) {
  if (delay_) StopCoroutine(delay_);
  Show(hidden, false);
  Show(shown, true);
  delay_ = StartCoroutine(Delay());
}

// Hides both notices, so it need not know which one started it, and clears the handle so that
// ShowMessage does not try to stop a finished coroutine.
eng::Coroutine PurchasePanel::Delay() {
  co_await eng::WaitForSeconds(2);
  Show(NoCoinsAvail.Get(), false);
  Show(NoVideoAvail.Get(), false);
  delay_ = {};
}

void PurchasePanel::ShowModeOpen() {
  if (eng::Button* b = CarEscapeMode.Get()) {
    b->interactable = true;
    if (b->transform().childCount() > 0) b->transform().GetChild(0)->gameObject().SetActive(false);
  }
}

// Changes the record in memory first and saves last, so one save holds both changes.
void PurchasePanel::SaveUnlock() {
  SaveData& s = CurrentRecord();
  s.ParkingJamFirstTrial = true;
  PuzzleMode().SetUnlocked(s);
  KVR_SaveLoad::SaveProgress();
}

void PurchasePanel::UnlockwithCoins() {
  // Spend is both the check and the payment; when it returns false nothing has been unlocked.
  if (!CoinBalance::Spend(kPrice)) {
    ShowMessage(NoCoinsAvail.Get(), NoVideoAvail.Get());
    return;
  }
  ShowModeOpen();
  SaveUnlock();
  Show(CongratsPanel.Get(), true);
}

void PurchasePanel::RewardedVideoCount() {
  kits::IAdService* s = kits::AdService::Instance();
  const int placement = static_cast<int>(RewardSequenceID);
  // Tested before subscribing, so a press without a ready video leaves no handler behind.
  if (!s || !s->IsRewardedVideoReady(placement)) {
    ShowMessage(NoVideoAvail.Get(), NoCoinsAvail.Get());
    return;
  }
  // One subscription however often the button is pressed before a video completes: each
  // completed video counts once.
  if (!completedHandler_) completedHandler_ = s->RewardedVideoCompleted.Subscribe([this] { RewardVideoCompleted(); });
  s->ShowRewardedVideo(placement);
  s->PreloadRewardedVideo();  // the next video loads while this one plays
}

void PurchasePanel::RewardVideoCompleted() {
  // A reference, so the countdown outlives this panel. From 2, the first completed video shows 1
  // and the second reaches 0 and unlocks the mode.
  int& left = GameManager::Instance()._CarEscapeModevideosCount;
  left -= 1;
  if (left != 0) {
    ShowRemaining();
  } else {
    SaveUnlock();
    ShowModeOpen();
    Show(CongratsPanel.Get(), true);
  }
  if (kits::IAdService* s = kits::AdService::Instance()) s->RewardedVideoCompleted.Unsubscribe(completedHandler_);
  // Lets the next press subscribe again.
  completedHandler_ = 0;
}

void PurchasePanel::LevelSelection() {
  // The panel may be up on the portrait puzzle: the screen turns back first.
  GoToLevelSelection(*this, {.loadingScreen = LoadingScreen.Get(), .turnToLandscape = true});
}

void PurchasePanel::Reflect(eng::TypeBuilder<PurchasePanel>& t) {
  t.Field("VideoCountText", &PurchasePanel::VideoCountText)
      .Field("LoadingScreen", &PurchasePanel::LoadingScreen)
      .Field("NoVideoAvail", &PurchasePanel::NoVideoAvail)
      .Field("NoCoinsAvail", &PurchasePanel::NoCoinsAvail)
      .Field("CongratsPanel", &PurchasePanel::CongratsPanel)
      .Field("CarEscapeMode", &PurchasePanel::CarEscapeMode)
      .Field("RewardSequenceID", &PurchasePanel::RewardSequenceID)
      .Method("UnlockwithCoins", &PurchasePanel::UnlockwithCoins)
      .Method("RewardedVideoCount", &PurchasePanel::RewardedVideoCount)
      .Method("LevelSelection", &PurchasePanel::LevelSelection);
}

}  // namespace game
