/*
 * Reports a lost level to the game manager when a collider tagged "Player" enters.
 */
#include "game/missions/WaterTrigger.h"

#include "game/core/GameManager.h"
#include "game/missions/PlayerTouch.h"

namespace game {

void WaterTrigger::OnTriggerEnter(eng::Collider& other) {
  if (missions::IsTagged(other, "Player")) GameManager::Instance().GameLoose(0);
}

}  // namespace game
