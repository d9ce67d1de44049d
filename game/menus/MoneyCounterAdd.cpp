#include "game/menus/MoneyCounterAdd.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "game/core/CoinBalance.h"
#include "game/core/GameManager.h"
#include "game/menus/CoinCountUp.h"

namespace game {

void MoneyCounterAdd::OnEnable() {
  // The level just won may pay more or less than the panel's own reward.
  levelCompleteReward = GameManager::Instance().LevelReward(levelCompleteReward);
  CoinBalance::Earn(levelCompleteReward);
  addCointList.clear();
  addCointList.push_back(levelCompleteReward);
  addCointList.push_back(CoinBalance::Coins());
  eng::Time::SetTimeScale(1);
  StartCoroutine(AddCoins());
}

eng::Coroutine MoneyCounterAdd::AddCoins() {
  // Real-time waits after a second: 3 steps for the reward, 30 for the balance; then the
  // buttons, both final values, and the sound paused.
  return CountCoinsUp(*this, CountUpPlan(CountUpPlan::Wait::Realtime, 1, 3, 30, [this] {
                        if (AllButton) AllButton->SetActive(true);
                        ShowCountedAmount(*this, 0, levelCompleteReward);
                        ShowCountedAmount(*this, 1, CoinBalance::Coins());
                        addCointList.clear();
                        eng::AudioListener::SetPause(true);
                      }));
}

void MoneyCounterAdd::Reflect(eng::TypeBuilder<MoneyCounterAdd>& t) {
  t.Field("numOfiteration", &MoneyCounterAdd::numOfiteration)
      .Field("rate", &MoneyCounterAdd::rate)
      .Field("coinsSource", &MoneyCounterAdd::coinsSource)
      .Field("rewradMoneyText", &MoneyCounterAdd::rewradMoneyText)
      .Field("addCointList", &MoneyCounterAdd::addCointList)
      .Field("tempMoney", &MoneyCounterAdd::tempMoney)
      .Field("coinsCountSound", &MoneyCounterAdd::coinsCountSound)
      .Field("AllButton", &MoneyCounterAdd::AllButton)
      .Field("levelCompleteReward", &MoneyCounterAdd::levelCompleteReward);
}

}  // namespace game
