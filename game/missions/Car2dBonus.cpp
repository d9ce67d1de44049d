/*
 * Runs a side-view drive that ends once, either won at the flag or lost by time or by turning
 * over. Update measures progress, tilt and time and calls Lose; Finished is called from outside
 * when the flag is reached. The done_ and lost_ flags shut each other out, so whichever comes
 * first decides. Coins are paid by Car2dCoin on contact and only totalled here for display. The
 * panel buttons then set the level to play where needed and change the scene.
 */
#include "game/missions/Car2dBonus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/FieldRange.h"
#include "engine/core/InputActions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/CoinBalance.h"
#include "game/core/CurrentRecord.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/Modes.h"
#include "game/core/SaveData.h"
#include "game/core/SceneChange.h"
#include "game/missions/Car2dController.h"
#include "kits/vehicles/TouchControl.h"

namespace game {

void Car2dBonus::Start() {
  timeLeft_ = timeLimit;
  // Progress is measured from here, so the car must already stand at its starting place.
  if (Car2dController* c = car.Get()) startX_ = c->transform().position().x;
  if (eng::GameObject* p = failedPanel.Get()) p->SetActive(false);
  if (eng::Text* t = timerText.Get()) t->gameObject().SetActive(timeLimit > 0);
  ShowTime();
}

void Car2dBonus::ShowKeysPrompt() {
  eng::Text* prompt = keysPrompt.Get();
  if (!prompt) return;
  // The prompt goes away once the drive is decided. While it shows, its text is rebuilt each
  // frame, so a changed binding or device appears at once.
  const bool keys = !kits::TouchControlsGroup::Wanted() && !done_ && !lost_;
  if (prompt->gameObject().activeSelf() != keys) prompt->gameObject().SetActive(keys);
  if (keys)
    prompt->text = "GAS  " + eng::InputActions::Prompt(eng::actions::kThrottle, 1) + "      BRAKE  " +
                   eng::InputActions::Prompt(eng::actions::kBrake, 1);
}

void Car2dBonus::Update() {
  ShowKeysPrompt();
  Car2dController* c = car.Get();
  if (!c) return;
  // Without a finish, end equals startX_ and the test below fails, which also prevents a division
  // by zero. With start 10, flag 210 and the car at 60 the bar shows 0.25.
  const float end = finish ? finish->position().x : startX_;
  if (eng::Image* bar = progressBar.Get(); bar && end > startX_ && !done_)
    bar->SetFillAmount((c->transform().position().x - startX_) / (end - startX_));
  if (done_ || lost_) return;
  // On its roof or side: the wheels cannot bring it back.
  overFor_ = c->transform().up().y < 0.2f ? overFor_ + eng::Time::deltaTime() : 0;
  if (overFor_ >= turnedOverSeconds) {
    Lose("THE CAR TURNED OVER");
    return;
  }
  // Placed after the roll-over test, so a drive without a time limit can still be lost that way.
  if (timeLimit <= 0) return;
  timeLeft_ = std::max(0.0f, timeLeft_ - eng::Time::deltaTime());
  ShowTime();
  if (timeLeft_ <= 0) Lose("TIME RAN OUT");
}

void Car2dBonus::Lose(const std::string& why) {
  // From here on Update stops judging the drive and a late Finished is ignored.
  lost_ = true;
  if (Car2dController* c = car.Get()) c->Stop();
  eng::Debug::Log("Car2dGame: lost, " + why);
  if (eng::Text* t = failedTitle.Get()) t->text = why;
  if (eng::GameObject* p = failedPanel.Get()) p->SetActive(true);
}

void Car2dBonus::ShowTime() {
  eng::Text* t = timerText.Get();
  if (!t) return;
  // Rounded up, so 59.2 s still reads 01:00 and 0.3 s reads 00:01; 00:00 appears only when the
  // time is really out.
  const int whole = static_cast<int>(std::ceil(timeLeft_));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", whole / 60, whole % 60);
  t->text = buf;
  t->color = timeLeft_ <= 10 ? eng::Color{1, 0.3f, 0.25f, 1} : eng::Color::White();
}

void Car2dBonus::Finished() {
  // A repeated flag event must not count the level twice, and a lost drive cannot be won by
  // rolling on to the flag.
  if (done_ || lost_) return;
  done_ = true;
  if (eng::Image* bar = progressBar.Get()) bar->SetFillAmount(1);
  if (eng::Text* t = coinsText.Get()) t->text = "+" + std::to_string(coins_) + " COINS";
  // The bonus counts as winning the road level it was reached from, in the mode played.
  const ModeInfo* mode = CurrentMode();
  if (!mode || !mode->Driving() || mode->levelList != std::string("Vehicles_Levels")) return;
  int& counter = mode->Counter(CurrentRecord());
  // Only the player's current level moves progress on: with roadLevel 5 a counter of 5 becomes 6,
  // while 8 stays 8 on a replay. The counter is a reference into the record, so the save that
  // follows includes it.
  if (counter == roadLevel) {
    counter += 1;
    KVR_SaveLoad::SaveProgress();
  }
  eng::Debug::Log("Car2dGame: road level " + std::to_string(roadLevel) + " counted as won");
}

// Adds to the shown total only; the coin itself has already paid the balance.
void Car2dBonus::CoinPicked(int coins) { coins_ += coins; }

void Car2dBonus::Retry() { ChangeScene(*this, Scenes::Car2dGame); }

void Car2dBonus::BackToRoad() {
  // Set before the scene change, so the road scene starts with the right level.
  GameManager::Instance().CurrentLevel = roadLevel;
  ChangeScene(*this, Scenes::GamePlay);
}

void Car2dBonus::Continue() {
  const ModeInfo* mode = CurrentMode();
  // Outside a driving mode the count is 0, which sends the player to the level selection. With
  // roadLevel 5, a list of 5 levels does the same, and a list of 10 goes on to level 6.
  const int levels = mode && mode->Driving() ? LevelCount(*mode) : 0;
  if (roadLevel + 1 > levels) {
    ChangeScene(*this, Scenes::LevelSelection);
    return;
  }
  GameManager::Instance().CurrentLevel = roadLevel + 1;
  ChangeScene(*this, Scenes::GamePlay);
}

void Car2dCoin::OnTriggerEnter2D(eng::Collider2D& other) {
  // Body and wheels can each enter the trigger; the flag makes the coin pay once.
  if (taken_) return;
  eng::Rigidbody2D* body = other.attachedRigidbody();
  if (!body) return;
  // The car's body or one of its wheels (jointed to the body).
  const bool car = body->GetComponent<Car2dController>() ||
                   (body->transform().parent() && body->transform().parent()->gameObject().GetComponentInChildren<Car2dController>());
  if (!car) return;
  taken_ = true;
  // Paid on contact, so coins from a lost drive are kept.
  CoinBalance::Earn(CoinAmount);
  if (auto* bonus = eng::GameObject::FindObjectOfType<Car2dBonus>()) bonus->CoinPicked(CoinAmount);
  gameObject().SetActive(false);
}

void Car2dBonus::Reflect(eng::TypeBuilder<Car2dBonus>& t) {
  // The lower bound of turnedOverSeconds matters: at 0 the roll-over test would hold in the first
  // frame, even for an upright car. A timeLimit of 0 is allowed because it means no limit.
  t.Field("car", &Car2dBonus::car)
      .Field("finish", &Car2dBonus::finish)
      .Field("progressBar", &Car2dBonus::progressBar)
      .Field("timeLimit", &Car2dBonus::timeLimit, eng::InRange(0.0f, 3600.0f))
      .Field("timerText", &Car2dBonus::timerText)
      .Field("failedPanel", &Car2dBonus::failedPanel)
      .Field("failedTitle", &Car2dBonus::failedTitle)
      .Field("turnedOverSeconds", &Car2dBonus::turnedOverSeconds, eng::InRange(0.1f, 60.0f))
      .Field("coinsText", &Car2dBonus::coinsText)
      .Field("keysPrompt", &Car2dBonus::keysPrompt)
      .Field("roadLevel", &Car2dBonus::roadLevel, eng::InRange(1, 60))
      .Method("Finished", &Car2dBonus::Finished)
      .Method("Retry", &Car2dBonus::Retry)
      .Method("BackToRoad", &Car2dBonus::BackToRoad)
      .Method("Continue", &Car2dBonus::Continue);
}

void Car2dCoin::Reflect(eng::TypeBuilder<Car2dCoin>& t) { t.Field("CoinAmount", &Car2dCoin::CoinAmount); }

}  // namespace game
