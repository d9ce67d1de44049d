// The daily-rewards panel: one reward per day of play from a list of days set up in the
// scene, claimable once 24 hours have passed since the last claim (a live countdown until
// then, which makes the reward claimable in place when it runs out). A claim stored after the
// clock's time counts as made now, so a clock set back costs one day's wait at most; after the
// last day a new week starts from day 1. Claimed days and the last claim time are kept in the
// progress record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/GameObject.h"
#include "game/core/LocalDateTime.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

struct SaveData;

enum class RewardType { COINS = 0, PLAYER = 1, REMOVE_ADS = 2, UNLOCK_ALL_Cars = 3, UNLOCK_EVERYTHING = 4, UNLOCK_ALL_MODES = 5 };

/// One day of the list.
struct KVR_RewardItem {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<KVR_RewardItem>& t);
  /// The day's label; also the name its claimed flag is saved under.
  std::string day;
  std::string rewardName;
  /// Picture shown on the card and in the collect panel.
  std::string rewardImage;
  RewardType rewardType = RewardType::COINS;
  float rewardAmount = 0;
  /// Index in the vehicle-selection order, for PLAYER.
  int playerIndexToUnlock = 0;
  bool claimed = false;
  /// The day's card: an image of its own and children "Text Day", "Image Reward", "Text Reward".
  eng::Ref<eng::GameObject> rewardUiObject;
};

class KVR_DailyRewards : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<KVR_DailyRewards>& t);

  bool isDebug = false;
  bool initOnEnable = true;
  std::vector<KVR_RewardItem> rewards;
  /// Card backgrounds (pictures) of a claimed day and of the next day to claim.
  std::string claimedColor;
  std::string unclaimedAvailableColor;
  eng::Ref<eng::GameObject> debugPanel;
  eng::Ref<eng::GameObject> dailyRewardsPanel;
  /// Shown after a claim; children "Image Reward" and "Text Info".
  eng::Ref<eng::GameObject> rewardCollectPanel;
  eng::Ref<eng::Text> timeDueText;
  eng::Ref<eng::Button> claimBtn;
  eng::Ref<eng::Text> CoinText;
  /// Coin items the collect animation throws on a coin claim.
  int _quantity = 1;
  eng::EventList OnRewardClaim;
  int currentRewardDay = 0;
  bool isRewardAvailable = false;
  /// The debug clock: the local time when the panel was created, moved on by AdvanceOneDay.
  LocalDateTime debugNowTime;

  void InitDailyRewards();
  void ClaimReward();
  void ShowDailyRewardsPanel(bool forceShow);
  void AdvanceOneDay();

  /// The card text of a day ("100 COINS", "REMOVE ADS", ...); empty when the scene's text stays.
  static std::string CardText(const KVR_RewardItem& item);
  /// The collect panel's text of a day; empty when the scene's text stays.
  static std::string CollectText(const KVR_RewardItem& item);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void CheckForAvailebleReward();
  void UpdateUi();
  void UpdateDailyRewardsCards();
  /// Every day unclaimed again, drawn as the scene set it up, day 1 the next to claim; saved.
  void StartNewWeek();
  void LocalSaveDailyRewardsData();
  void ShowRewardCollectPanel(const KVR_RewardItem& item);
  LocalDateTime LastClaim() const;
  void ReadSavedDays();
  /// The record the saved days were read from: a new one (a progress reset) is read afresh.
  std::weak_ptr<SaveData> readRecord_;
  bool readOnce_ = false;
  std::vector<bool> setUpClaims_;          // the days' flags as the scene set them up
  std::vector<std::string> setUpCards_;    // and their cards' backgrounds
};

}  // namespace game
