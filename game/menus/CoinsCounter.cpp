#include "game/menus/CoinsCounter.h"

#include <string>

#include "engine/media/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/core/SaveData.h"

namespace game {

void CoinsCounter::Start() { instance = this; }

void CoinsCounter::StartCounting(int coins) {
  addCointList.clear();
  addCointList.push_back(coins);
  StartCoroutine(AddCoins());
}

void CoinsCounter::ShowAmount(size_t index, int value) {
  if (index < rewradMoneyText.size())
    if (eng::Text* t = rewradMoneyText[index].Get()) t->text = std::to_string(value);
}

eng::Coroutine CoinsCounter::AddCoins() {
  for (size_t i = 0; i < addCointList.size(); ++i) {
    const int amount = addCointList[i];
    tempMoney = 0;
    numOfiteration = 30;
    const int step = amount / numOfiteration;
    const int rest = amount % numOfiteration;
    for (int n = 0; n < numOfiteration; ++n) {
      if (eng::AudioSource* source = coinsSource.Get(); source && coinsCountSound) source->PlayOneShot(coinsCountSound);
      tempMoney += step;
      ShowAmount(i, tempMoney);
      co_await eng::WaitForSeconds(rate);
    }
    tempMoney += rest;
    ShowAmount(i, tempMoney);
    if (eng::AudioSource* source = coinsSource.Get()) source->Stop();
  }
  ShowAmount(0, SaveData::Instance ? SaveData::Instance->Coins : 0);
  addCointList.clear();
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
