/*
 * Decides whether the next daily reward is due, draws the day cards and hands the reward out.
 * CheckForAvailebleReward compares the last claim with the clock and sets isRewardAvailable and
 * currentRewardDay; UpdateUi turns these into a claim button or a countdown, so the check has to
 * run first. ClaimReward grants the reward of currentRewardDay, marks the day claimed and stores
 * the time, from which the next check measures. The claimed flags exist twice, in the panel's list
 * and in the progress record: ReadSavedDays copies them in and LocalSaveDailyRewardsData copies
 * them out.
 */
#include "game/menus/KVR_DailyRewards.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/core/CoinBalance.h"
#include "kits/collect/CollectAnimation.h"

namespace game {
namespace {

// One day in seconds, 86400: both the wait between claims and the step of the debug clock.
constexpr int64_t kDay = 24 * 3600;

void Show(eng::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// A child or text component the scene lacks is passed over, so a card may leave out parts.
void SetChildText(eng::GameObject* parent, const char* name, const std::string& text) {
  if (eng::GameObject* o = Helper::FindChild(parent, name))
    if (auto* t = o->GetComponent<eng::Text>()) t->text = text;
}

void SetChildImage(eng::GameObject* parent, const char* name, const std::string& sprite) {
  if (eng::GameObject* o = Helper::FindChild(parent, name))
    if (auto* i = o->GetComponent<eng::Image>()) i->sprite = sprite;
}

/// A float in its shortest decimal form: 100 -> "100", 100.7 -> "100.7".
std::string Amount(float v) {
  // The shortest form of a float fits well within 32 characters, so the result's error code is not
  // tested. to_chars writes no terminator; the string is built from the end pointer.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string KVR_DailyRewards::CardText(const KVR_RewardItem& item) {
  switch (item.rewardType) {
    case RewardType::COINS: return Amount(item.rewardAmount) + " " + item.rewardName;
    case RewardType::PLAYER: return item.rewardName;
    case RewardType::REMOVE_ADS: return "REMOVE ADS";
    case RewardType::UNLOCK_ALL_Cars: return "UNLOCK ALL ROBOTS";
    case RewardType::UNLOCK_EVERYTHING: return "UNLOCK EVERYTHING";
    case RewardType::UNLOCK_ALL_MODES: return {};
  }
  // Reached only by a value outside the enum.
  return {};
}

// The types left to the default give an empty text, on which ShowRewardCollectPanel keeps the
// words already in the panel.
std::string KVR_DailyRewards::CollectText(const KVR_RewardItem& item) {
  switch (item.rewardType) {
    case RewardType::COINS: return "You've Got " + Amount(item.rewardAmount) + " " + item.rewardName;
    case RewardType::PLAYER: return "You've Unlocked " + item.rewardName;
    case RewardType::UNLOCK_ALL_Cars: return "You've " + item.rewardName;
    default: return {};
  }
}

void KVR_DailyRewards::Awake() {
  debugNowTime = LocalDateTime::Now();
  ReadSavedDays();
}

// Runs at Awake and before every check, and does its work once per record. The record is held
// weakly: once it is gone, lock() gives null, which cannot equal the live Instance, so the new
// record is read.
void KVR_DailyRewards::ReadSavedDays() {
  // A scene that is the first of a run loads the record after this panel was created: the
  // saved days are read at the first test instead. A record put in place of the one read
  // (the settings' progress reset) starts the days again as the scene set them up.
  if (!SaveData::Instance || (readOnce_ && readRecord_.lock() == SaveData::Instance)) return;
  auto cardImage = [](const KVR_RewardItem& r) {
    eng::GameObject* card = r.rewardUiObject.Get();
    return card ? card->GetComponent<eng::Image>() : nullptr;
  };
  // The scene's flags and pictures must be taken before the saved claims overwrite them below and
  // the check repaints the cards. A day without a card adds an empty picture, keeping both lists
  // in step with rewards.
  if (!readOnce_) {
    for (const KVR_RewardItem& r : rewards) {
      setUpClaims_.push_back(r.claimed);
      eng::Image* image = cardImage(r);
      setUpCards_.push_back(image ? image->sprite : std::string());
    }
  } else {
    for (size_t i = 0; i < rewards.size() && i < setUpClaims_.size(); ++i) {
      rewards[i].claimed = setUpClaims_[i];
      if (eng::Image* image = cardImage(rewards[i])) image->sprite = setUpCards_[i];
    }
  }
  readOnce_ = true;
  readRecord_ = SaveData::Instance;
  SaveData& s = *SaveData::Instance;
  // Saved claims are matched by position, not by the day's label. With 7 saved days and 5 on the
  // panel, the first 5 are taken over. A record with no list yet receives the panel's flags at
  // once.
  if (s.dailyRewardsData && !s.dailyRewardsData->rewards.empty()) {
    const auto& saved = s.dailyRewardsData->rewards;
    if (saved.size() != rewards.size())
      eng::Debug::LogWarning("Daily rewards: the saved list has " + std::to_string(saved.size()) +
                             " days and the panel " + std::to_string(rewards.size()) +
                             "; the days both have keep their claims");
    for (size_t i = 0; i < saved.size() && i < rewards.size(); ++i) rewards[i].claimed = saved[i].isClaimed;
  } else {
    LocalSaveDailyRewardsData();
  }
}

// Clears every flag, unlike a progress reset, which restores the flags the scene set. The last
// claim time is left alone, so the reward that was due stays due, now for day 1.
void KVR_DailyRewards::StartNewWeek() {
  for (size_t i = 0; i < rewards.size(); ++i) {
    rewards[i].claimed = false;
    eng::GameObject* card = rewards[i].rewardUiObject.Get();
    if (eng::Image* image = card ? card->GetComponent<eng::Image>() : nullptr; image && i < setUpCards_.size())
      image->sprite = setUpCards_[i];
  }
  currentRewardDay = 0;
  eng::Debug::Log("Daily rewards: a new week starts from day 1");
  LocalSaveDailyRewardsData();
}

void KVR_DailyRewards::LocalSaveDailyRewardsData() {
  if (!SaveData::Instance) return;
  SaveData& s = *SaveData::Instance;
  if (!s.dailyRewardsData) s.dailyRewardsData = std::make_shared<KVR_DailyRewardsSaveableData>();
  std::vector<KVR_DailyRewardSaveableAttributes> list;
  for (const KVR_RewardItem& r : rewards) list.push_back({r.day, r.claimed});
  // Days the saved list has beyond the panel's keep their claims.
  const auto& old = s.dailyRewardsData->rewards;
  for (size_t i = list.size(); i < old.size(); ++i) list.push_back(old[i]);
  // old refers to the very vector replaced here, so its extra days have to be copied before this
  // move.
  s.dailyRewardsData->rewards = std::move(list);
  KVR_SaveLoad::SaveProgress();
}

void KVR_DailyRewards::OnEnable() {
  if (initOnEnable) InitDailyRewards();
}

// Stops the countdown, whose callback would otherwise act on a disabled panel.
void KVR_DailyRewards::OnDisable() { StopAllCoroutines(); }

void KVR_DailyRewards::InitDailyRewards() {
  CheckForAvailebleReward();
  UpdateUi();
}

// The caller must have checked that the record and its daily data exist. A time that cannot be
// parsed, such as that of a player who has not claimed yet, becomes the earliest time, which makes
// the reward due at once.
LocalDateTime KVR_DailyRewards::LastClaim() const {
  const auto& data = SaveData::Instance->dailyRewardsData;
  auto parsed = LocalDateTime::Parse(data->lastRewardClaimTime);
  return parsed ? *parsed : LocalDateTime::MinValue();
}

void KVR_DailyRewards::CheckForAvailebleReward() {
  ReadSavedDays();
  // Leaving here keeps the previous isRewardAvailable and currentRewardDay.
  if (!SaveData::Instance || !SaveData::Instance->dailyRewardsData) return;
  // A claim stored after the clock's time (the clock was set back, or the record came from a
  // device ahead of this one) counts as made now, and is kept so: the player waits one day
  // at most, never the days until the clock reaches the stored time again.
  const LocalDateTime realNow = LocalDateTime::Now();
  LocalDateTime last = LastClaim();
  // Tested against the real clock in debug too, because claims are stamped with it. A claim stored
  // five days ahead is moved to now, so the reward is due in 24 hours instead of six days.
  if (last > realNow) {
    eng::Debug::LogWarning("Daily rewards: the last claim (" + last.ToText() + ") lies after the clock's time (" +
                           realNow.ToText() + "); it counts as made now");
    last = realNow;
    SaveData::Instance->dailyRewardsData->lastRewardClaimTime = last.ToText();
    KVR_SaveLoad::SaveProgress();
  }
  const LocalDateTime now = isDebug ? debugNowTime : realNow;
  // 23 h 59 min is 86340 s and gives 0, not due; 24 h gives 1; 50 h gives 2 but still frees a
  // single reward, as only the test above 0 matters. The clamp keeps the count from going negative
  // when the debug clock lies behind the claim.
  const int64_t daysPassed = std::max<int64_t>(0, now.SecondsSince(last)) / kDay;  // truncated
  isRewardAvailable = daysPassed > 0;
  // Every day of the week claimed and the next reward due: a new week starts from day 1.
  const bool weekDone = !rewards.empty() && std::all_of(rewards.begin(), rewards.end(),
                                                        [](const KVR_RewardItem& r) { return r.claimed; });
  // Has to come before the loop, which then finds day 1 unclaimed. While a finished week still
  // waits for its next reward, the loop finds no open day and currentRewardDay stays as it was.
  if (weekDone && isRewardAvailable) StartNewWeek();
  for (size_t i = 0; i < rewards.size(); ++i) {
    eng::GameObject* card = rewards[i].rewardUiObject.Get();
    auto* image = card ? card->GetComponent<eng::Image>() : nullptr;
    if (rewards[i].claimed) {
      if (image) image->sprite = claimedColor;
      continue;
    }
    currentRewardDay = static_cast<int>(i);
    if (image) image->sprite = unclaimedAvailableColor;
    // Stops at the first unclaimed day, so later cards keep their pictures. That day gets the
    // available picture even while the countdown runs.
    break;
  }
  eng::Debug::Log("DAYS PASSED ==== " + std::to_string(daysPassed) +
                  "  --- isRewardAvailable = " + (isRewardAvailable ? "True" : "False"));
}

void KVR_DailyRewards::UpdateUi() {
  if (isDebug) Show(debugPanel.Get(), true);
  // Ends an earlier countdown first: two would write to the same text, and an old one could
  // overwrite the claim message.
  StopAllCoroutines();
  eng::Button* button = claimBtn.Get();
  // The countdown below starts from the same LastClaim() as the check. This branch does not open
  // the panel; only a due reward does that by itself.
  if (!isRewardAvailable) {
    if (button) button->interactable = false;
    if (SaveData::Instance && SaveData::Instance->dailyRewardsData)
      // When it runs out the reward becomes claimable where the player is looking.
      Helper::StartRealtimeCountdown(*this, LastClaim(), 1440, "COME BACK IN {0} FOR YOUR NEXT REWARD",
                                     timeDueText.Get(), [this] {
                                       CheckForAvailebleReward();
                                       // With the debug clock, which stands still between steps,
                                       // the reward may not be due when the real countdown ends.
                                       // Calling UpdateUi regardless would start again a countdown
                                       // that has already run out.
                                       if (isRewardAvailable) UpdateUi();
                                     });
  } else {
    Show(dailyRewardsPanel.Get(), true);
    if (eng::Text* t = timeDueText.Get()) t->text = "CLAIM YOUR REWARD!";
    if (button) button->interactable = true;
  }
  UpdateDailyRewardsCards();
}

void KVR_DailyRewards::UpdateDailyRewardsCards() {
  for (size_t i = 0; i < rewards.size(); ++i) {
    eng::GameObject* card = rewards[i].rewardUiObject.Get();
    if (!card) continue;
    // The number comes from the position in the list, not from the item's day label.
    SetChildText(card, "Text Day", "DAY " + std::to_string(i + 1));
    SetChildImage(card, "Image Reward", rewards[i].rewardImage);
    if (rewards[i].rewardType != RewardType::UNLOCK_ALL_MODES) SetChildText(card, "Text Reward", CardText(rewards[i]));
  }
}

void KVR_DailyRewards::ClaimReward() {
  // currentRewardDay comes from the last check; an empty list fails the range test, so the lookup
  // below is valid.
  if (!SaveData::Instance || currentRewardDay < 0 || currentRewardDay >= static_cast<int>(rewards.size())) return;
  KVR_RewardItem& item = rewards[static_cast<size_t>(currentRewardDay)];
  SaveData& s = *SaveData::Instance;
  switch (item.rewardType) {
    case RewardType::COINS: {
      // Truncated toward zero; an amount beyond the int range (a scene typo) grants the ceiling.
      const float amount = std::clamp(item.rewardAmount, 0.0f, 2147483520.0f);
      // 100.7 grants 100 and a negative amount grants 0. The ceiling 2147483520 is the largest
      // float below 2^31; converting a float beyond the int range is undefined, so the clamp comes
      // first.
      const int coins = static_cast<int>(amount);
      CoinBalance::Earn(coins);  // the screen's balance counts it up
      if (kits::CollectAnimation* kit = kits::CollectAnimation::instance()) kit->Throw(_quantity);
      break;
    }
    case RewardType::PLAYER: Helper::UnlockPlayer(item.playerIndexToUnlock); break;
    case RewardType::REMOVE_ADS: Helper::RemoveAds(); break;
    case RewardType::UNLOCK_ALL_Cars: Helper::UnlockAllPlayers(); break;
    case RewardType::UNLOCK_EVERYTHING: Helper::UnlockEverything(); break;
    case RewardType::UNLOCK_ALL_MODES: Helper::UnlockAllLevels(); break;
  }
  // The flag and the claim time are both set before LocalSaveDailyRewardsData, so one save carries
  // them together. Saving between them could leave a claimed day with the old time, and the next
  // reward due too early.
  item.claimed = true;
  if (!s.dailyRewardsData) s.dailyRewardsData = std::make_shared<KVR_DailyRewardsSaveableData>();
  s.dailyRewardsData->lastRewardClaimTime = LocalDateTime::Now().ToText();  // the real clock, in debug too
  LocalSaveDailyRewardsData();
  if (eng::Button* button = claimBtn.Get()) button->interactable = false;
  ShowRewardCollectPanel(item);
  // Raised last, so listeners find the claim saved and the collect panel filled in.
  OnRewardClaim.Invoke();
}

void KVR_DailyRewards::ShowRewardCollectPanel(const KVR_RewardItem& item) {
  eng::GameObject* panel = rewardCollectPanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  SetChildImage(panel, "Image Reward", item.rewardImage);
  const std::string info = CollectText(item);
  if (!info.empty()) SetChildText(panel, "Text Info", info);
}

// UpdateUi opens the panel only for a due reward; forceShow opens it during the countdown as well.
void KVR_DailyRewards::ShowDailyRewardsPanel(bool forceShow) {
  CheckForAvailebleReward();
  UpdateUi();
  if (forceShow) Show(dailyRewardsPanel.Get(), true);
}

void KVR_DailyRewards::AdvanceOneDay() {
  // The check reads this clock only while isDebug is set; otherwise the step changes nothing on
  // the panel.
  debugNowTime = debugNowTime.AddSeconds(kDay);
  CheckForAvailebleReward();
  UpdateUi();
}

void KVR_DailyRewards::Update() {
  // Rewritten every frame, so a grant needs no call to refresh it. A CoinsCounter counting on the
  // same text writes later in the frame, in LateUpdate, and its value is the one drawn.
  if (eng::Text* t = CoinText.Get()) t->text = std::to_string(CoinBalance::Coins());
}

void KVR_RewardItem::Reflect(eng::TypeBuilder<KVR_RewardItem>& t) {
  t.Field("day", &KVR_RewardItem::day)
      .Field("rewardName", &KVR_RewardItem::rewardName)
      .Field("rewardImage", &KVR_RewardItem::rewardImage)
      .Field("rewardType", &KVR_RewardItem::rewardType)
      .Field("rewardAmount", &KVR_RewardItem::rewardAmount)
      .Field("playerIndexToUnlock", &KVR_RewardItem::playerIndexToUnlock)
      .Field("claimed", &KVR_RewardItem::claimed)
      .Field("rewardUiObject", &KVR_RewardItem::rewardUiObject);
}

// The debug clock and the private read state are not registered; Awake and ReadSavedDays fill them
// at run time.
void KVR_DailyRewards::Reflect(eng::TypeBuilder<KVR_DailyRewards>& t) {
  t.Field("isDebug", &KVR_DailyRewards::isDebug)
      .Field("initOnEnable", &KVR_DailyRewards::initOnEnable)
      .Field("rewards", &KVR_DailyRewards::rewards)
      .Field("claimedColor", &KVR_DailyRewards::claimedColor)
      .Field("unclaimedAvailableColor", &KVR_DailyRewards::unclaimedAvailableColor)
      .Field("debugPanel", &KVR_DailyRewards::debugPanel)
      .Field("dailyRewardsPanel", &KVR_DailyRewards::dailyRewardsPanel)
      .Field("rewardCollectPanel", &KVR_DailyRewards::rewardCollectPanel)
      .Field("timeDueText", &KVR_DailyRewards::timeDueText)
      .Field("claimBtn", &KVR_DailyRewards::claimBtn)
      .Field("CoinText", &KVR_DailyRewards::CoinText)
      .Field("_quantity", &KVR_DailyRewards::_quantity)
      .Field("OnRewardClaim", &KVR_DailyRewards::OnRewardClaim)
      .Field("currentRewardDay", &KVR_DailyRewards::currentRewardDay)
      .Field("isRewardAvailable", &KVR_DailyRewards::isRewardAvailable)
      .Method("InitDailyRewards", &KVR_DailyRewards::InitDailyRewards)
      .Method("ClaimReward", &KVR_DailyRewards::ClaimReward)
      .Method("ShowDailyRewardsPanel", &KVR_DailyRewards::ShowDailyRewardsPanel)
      .Method("AdvanceOneDay", &KVR_DailyRewards::AdvanceOneDay);
}

}  // namespace game
