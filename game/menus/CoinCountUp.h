// The count-up that coin displays share: each amount of the counter's list is counted from 0
// on its text in a number of steps with a coin sound, the rest of the division added last.
// The menu balance (CoinsCounter) waits scaled seconds; the result panels (MoneyCounterAdd)
// wait real seconds, so their count runs while the game is paused.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Coroutine.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Text.h"

namespace game {

/// How one count-up waits and steps, and what it does once every amount is shown.
struct CountUpPlan {
  enum class Wait { Scaled, Realtime };
  Wait wait = Wait::Scaled;
  /// Seconds (of the same clock) before the first step.
  float leadIn = 0;
  /// Steps of the list's first amount, and of every later one.
  int firstSteps = 30;
  int laterSteps = 30;
  /// Runs after the last amount (shows the balance, the panel's buttons, ...).
  std::function<void()> closing;

  CountUpPlan(Wait w, float lead, int first, int later, std::function<void()> close)
      : wait(w), leadIn(lead), firstSteps(first), laterSteps(later), closing(std::move(close)) {}
};

/// Shows `value` on text `index` of the counter, when it has one there.
template <typename Counter>
void ShowCountedAmount(Counter& c, size_t index, int value) {
  if (index < c.rewradMoneyText.size())
    if (eng::Text* t = c.rewradMoneyText[index].Get()) t->text = std::to_string(value);
}

/// Counts every amount of `c.addCointList` up on `c.rewradMoneyText`, keeping the counter's
/// run-time fields (`numOfiteration`, `tempMoney`) as the count goes; then the plan's closing
/// step. The counter runs it (`StartCoroutine(CountCoinsUp(*this, plan))`), so it stops with it.
template <typename Counter>
eng::Coroutine CountCoinsUp(Counter& c, CountUpPlan plan) {
  const bool realtime = plan.wait == CountUpPlan::Wait::Realtime;
  if (plan.leadIn > 0) {
    if (realtime) co_await eng::WaitForSecondsRealtime(plan.leadIn);
    else co_await eng::WaitForSeconds(plan.leadIn);
  }
  for (size_t i = 0; i < c.addCointList.size(); ++i) {
    const int amount = c.addCointList[i];
    c.tempMoney = 0;
    c.numOfiteration = i == 0 ? plan.firstSteps : plan.laterSteps;
    const int step = c.numOfiteration > 0 ? amount / c.numOfiteration : 0;
    const int rest = c.numOfiteration > 0 ? amount % c.numOfiteration : amount;
    for (int n = 0; n < c.numOfiteration; ++n) {
      if (eng::AudioSource* source = c.coinsSource.Get(); source && c.coinsCountSound)
        source->PlayOneShot(c.coinsCountSound);
      c.tempMoney += step;
      ShowCountedAmount(c, i, c.tempMoney);
      if (realtime) co_await eng::WaitForSecondsRealtime(c.rate);
      else co_await eng::WaitForSeconds(c.rate);
    }
    c.tempMoney += rest;
    ShowCountedAmount(c, i, c.tempMoney);
    if (eng::AudioSource* source = c.coinsSource.Get()) source->Stop();
  }
  if (plan.closing) plan.closing();
}

}  // namespace game
