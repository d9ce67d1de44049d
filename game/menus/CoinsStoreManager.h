// The coin store: three packs of rewarded videos, each paying its coins once the player has
// watched its number of videos in this run of the game (the counts are not saved).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/services/AdPlacement.h"

namespace eng {
class Text;
}

namespace game {

class CoinsStoreManager : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<CoinsStoreManager>& t);

  eng::Ref<eng::Text> CoinsText;
  /// Videos watched so far for packs 0, 1, 2.
  std::vector<eng::Ref<eng::Text>> VideoCountText;
  /// Videos each pack needs.
  std::vector<int> TotalVideos{2, 4, 6};
  /// Coins each pack pays.
  std::vector<int> PackPrice{250, 600, 1000};
  /// Shown for 2 s when no rewarded video can be shown, and when a pack pays out; either
  /// hides the other.
  eng::Ref<eng::GameObject> NoVideoPanel;
  eng::Ref<eng::GameObject> Congratulation;
  eng::Ref<eng::GameObject> CoinPopPosition;
  /// Coin items the collect animation throws on a payout.
  int _quantity = 1;
  AdPlacement RewardSequenceID = AdPlacement::onReward;
  /// The pack of the most recently accepted request; every completed video counts for it.
  int index = 0;

  /// Videos watched so far for `pack` in this run, 0 for no such pack.
  static int VideosWatched(int pack);

  void ShowRewardedVideo(int PackNbr);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RewardVideoCompleted();
  void ShowMessage(eng::GameObject* message);
  void HideMessages();
  eng::Coroutine Delay();
  eng::CoroutineHandle delay_;
  int completedHandler_ = 0;
};

/// An offer panel whose button asks for a rewarded video; a video watched while the coin
/// store is open counts for the store's current pack, which the panel names with its count.
class KVR_OfferWall : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<KVR_OfferWall>& t);
  eng::Ref<eng::GameObject> OfferWall;
  AdPlacement SequenceID = AdPlacement::onReward;
  /// Optional: names the pack the wall's videos count for and how far it is, from the coin
  /// store on the same object.
  eng::Ref<eng::Text> PackInfo;

  void ShowRewardedVideo();
  /// Writes PackInfo for the store's current pack (bound beside the button opening the wall;
  /// the store calls it after every completed video).
  void UpdatePackInfo();
  void Start() override;
};

}  // namespace game
