/*
 * Guides the player through three cars by showing a pointer on the one to swipe next. SwipeManager
 * reports a swipe with the car's index, and the next pointer is chosen from the cars'
 * boundaryFlag.
 */
#include "game/parkingjam/Tutorial.h"

#include "engine/core/GameObject.h"
#include "game/parkingjam/MovementScript.h"

namespace game {

void Tutorial::Awake() {
  // SwipeManager finds this object through Tutorial::instance.
  PublishInstance();
}

void Tutorial::Start() { StartCoroutine(ShowFirstPointer()); }

eng::Coroutine Tutorial::ShowFirstPointer() {
  // Equals the 0.05 + 0.52 s for which SwipeManager keeps its fade panel up.
  co_await eng::WaitForSeconds(0.57f);
  ShowPointer(0, true);
  ShowPointer(1, false);
  ShowPointer(2, false);
}

int Tutorial::CarIndex(const std::string& carName) {
  if (carName == "TCar1") return 0;
  if (carName == "TCar2") return 1;
  if (carName == "TCar3") return 2;
  return -1;
}

// Indexes outside the array are ignored, so OnCarLeft may pass on -1.
void Tutorial::ShowPointer(int k, bool shown) {
  if (k < 0 || k >= static_cast<int>(pointerArr.size())) return;
  if (eng::GameObject* p = pointerArr[k].Get()) p->SetActive(shown);
}

void Tutorial::OnCarSwiped(int k) {
  if (k < 0) return;
  ShowPointer(k, false);
  for (int i = 0; i < 3; ++i) {
    // The swiped car is skipped because its boundaryFlag can still be false right after the swipe.
    // If car 1 is swiped while car 0 is inside, pointer 0 is shown.
    if (i == k || i >= static_cast<int>(carsArr.size())) continue;
    eng::GameObject* car = carsArr[i].Get();
    MovementScript* ms = car ? car->GetComponent<MovementScript>() : nullptr;
    if (ms && !ms->boundaryFlag) {
      ShowPointer(i, true);
      return;
    }
  }
}

void Tutorial::OnCarLeft(int k) { ShowPointer(k, false); }

void Tutorial::Reflect(eng::TypeBuilder<Tutorial>& t) {
  t.Field("carsArr", &Tutorial::carsArr)
      .Field("pointerArr", &Tutorial::pointerArr);
}

}  // namespace game
