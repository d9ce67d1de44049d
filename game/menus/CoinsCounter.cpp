#include "game/menus/CoinsCounter.h"

#include <string>

#include "game/core/CoinBalance.h"
#include "game/menus/CoinCountUp.h"

namespace game {

void CoinsCounter::Start() {
  instance = this;
  // Coins earned while the screen is up are counted up on it.
  CoinBalance::Listen(*this, [this](const CoinChange& change) {
    if (change.amount > 0 && isActiveAndEnabled()) StartCounting(change.amount);
  });
}

void CoinsCounter::StartCounting(int coins) {
  // Two counts at once would take turns on the same text.
  if (counting_) StopCoroutine(counting_);
  addCointList.clear();
  addCointList.push_back(coins);
  counting_ = StartCoroutine(AddCoins());
}

void CoinsCounter::OnDisable() {
  addCointList.clear();
  counting_ = {};
}

void CoinsCounter::LateUpdate() {
  // StartCounting counts one amount, on text 0.
  if (!addCointList.empty()) ShowCountedAmount(*this, 0, tempMoney);
}

eng::Coroutine CoinsCounter::AddCoins() {
  // Scaled waits, 30 steps for every amount; at the end text 0 jumps to the whole balance.
  return CountCoinsUp(*this, CountUpPlan(CountUpPlan::Wait::Scaled, 0, 30, 30, [this] {
                        ShowCountedAmount(*this, 0, CoinBalance::Coins());
                        addCointList.clear();
                      }));
}

void CoinsCounter::Reflect(eng::TypeBuilder<CoinsCounter>& t) {
  t.Field("numOfiteration", &CoinsCounter::numOfiteration)
      .Field("rate", &CoinsCounter::rate)
      .Field("coinsSource", &CoinsCounter::coinsSource)
      .Field("rewradMoneyText", &CoinsCounter::rewradMoneyText)
      .Field("addCointList", &CoinsCounter::addCointList)
      .Field("tempMoney", &CoinsCounter::tempMoney)
      .Field("coinsCountSound", &CoinsCounter::coinsCountSound);
}

}  // namespace game
