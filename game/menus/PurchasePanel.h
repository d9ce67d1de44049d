// The offer that opens the parking-jam mode for good: 30000 coins, or five rewarded videos
// watched in one run of the game (the count lives in the game state, not in the save file).
// Its buttons also lead back to the level selection.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/services/AdPlacement.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

class PurchasePanel : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<PurchasePanel>& t);
  /// Price of the mode in coins.
  static constexpr int kPrice = 30000;

  /// "REMAINING:   N": videos still to watch.
  eng::Ref<eng::Text> VideoCountText;
  eng::Ref<eng::GameObject> LoadingScreen;
  /// Shown for 2 s when no rewarded video can be shown.
  eng::Ref<eng::GameObject> NoVideoAvail;
  /// Shown for 2 s when the balance is short of the price.
  eng::Ref<eng::GameObject> NoCoinsAvail;
  /// Shown once the mode is unlocked.
  eng::Ref<eng::GameObject> CongratsPanel;
  /// The parking-jam mode's button (its first child is the lock icon), when the screen has one.
  eng::Ref<eng::Button> CarEscapeMode;
  AdPlacement RewardSequenceID = AdPlacement::onReward;

  void UnlockwithCoins();
  void RewardedVideoCount();
  void LevelSelection();

  void Start() override;
  void OnDestroy() override;

 private:
  void RewardVideoCompleted();
  void ShowMessage(eng::GameObject* shown, eng::GameObject* hidden);
  void ShowRemaining();
  void ShowModeOpen();
  void SaveUnlock();
  eng::Coroutine Delay();
  eng::CoroutineHandle delay_;
  int completedHandler_ = 0;  // subscription id on the ad service's completion event
};

}  // namespace game
