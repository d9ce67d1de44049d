#include "game/menus/MoneyCounterAdd.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/core/CappedAdd.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"

namespace game {

void MoneyCounterAdd::OnEnable() {
  if (!SaveData::Instance) SaveData::Instance = std::make_shared<SaveData>();
  SaveData& s = *SaveData::Instance;
  s.Coins = AddCapped(s.Coins, levelCompleteReward);
  KVR_SaveLoad::SaveProgress();
  addCointList.clear();
  addCointList.push_back(levelCompleteReward);
  addCointList.push_back(s.Coins);
  eng::Time::SetTimeScale(1);
  StartCoroutine(AddCoins());
}

void MoneyCounterAdd::ShowAmount(size_t index, int value) {
  if (index < rewradMoneyText.size())
    if (eng::Text* t = rewradMoneyText[index].Get()) t->text = std::to_string(value);
}

eng::Coroutine MoneyCounterAdd::AddCoins() {
  co_await eng::WaitForSecondsRealtime(1);
  for (size_t i = 0; i < addCointList.size(); ++i) {
    const int amount = addCointList[i];
    tempMoney = 0;
    numOfiteration = i == 0 ? 3 : 30;
    const int step = amount / numOfiteration;
    const int rest = amount % numOfiteration;
    for (int n = 0; n < numOfiteration; ++n) {
      if (eng::AudioSource* source = coinsSource.Get(); source && coinsCountSound) source->PlayOneShot(coinsCountSound);
      tempMoney += step;
      ShowAmount(i, tempMoney);
      co_await eng::WaitForSecondsRealtime(rate);
    }
    tempMoney += rest;
    ShowAmount(i, tempMoney);
    if (eng::AudioSource* source = coinsSource.Get()) source->Stop();
  }
  if (AllButton) AllButton->SetActive(true);
  ShowAmount(0, levelCompleteReward);
  ShowAmount(1, SaveData::Instance ? SaveData::Instance->Coins : 0);
  addCointList.clear();
  eng::AudioListener::SetPause(true);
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
