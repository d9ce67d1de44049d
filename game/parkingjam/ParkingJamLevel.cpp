/*
 * Turns the cars' parking and accident reports into calls on SwipeManager, with flag as the latch
 * shared by both outcomes, so whichever comes first wins.
 */
#include "game/parkingjam/ParkingJamLevel.h"

#include "engine/core/GameObject.h"
#include "game/parkingjam/SwipeManager.h"

namespace game {

void ParkingJamLevel::Awake() {
  PublishInstance();
}

void ParkingJamLevel::CheckCompletionStatus() {
  // An exact match, so the caller must add one car at a time and check after each. The camera's
  // child is shown even if a failure has already been reported; only the report itself is held
  // back by flag.
  if (vehiclesParked != totalVehicles) return;
  if (eng::GameObject* cam = eng::GameObject::FindWithTag("MainCamera"))
    if (cam->transform().childCount() > 0) cam->transform().GetChild(0)->gameObject().SetActive(true);
  if (!flag) {
    flag = true;
    if (SwipeManager::instance) SwipeManager::instance->LevelComplete();
  }
}

void ParkingJamLevel::CheckFailStatus() {
  if (flag) return;
  flag = true;
  if (SwipeManager::instance) SwipeManager::instance->LevelFail();
}

void ParkingJamLevel::Reflect(eng::TypeBuilder<ParkingJamLevel>& t) {
  t.Field("totalVehicles", &ParkingJamLevel::totalVehicles)
      .Field("vehiclesParked", &ParkingJamLevel::vehiclesParked)
      .Field("flag", &ParkingJamLevel::flag)
      .Method("CheckCompletionStatus", &ParkingJamLevel::CheckCompletionStatus)
      .Method("CheckFailStatus", &ParkingJamLevel::CheckFailStatus);
}

}  // namespace game
