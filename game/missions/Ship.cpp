/*
 * Loses the level when a ship in a plane level reaches its goal, then hides the ship by a delayed
 * call.
 */
#include "game/missions/Ship.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/missions/LossReason.h"
#include "game/missions/PlayerTouch.h"

namespace game {

void Ship::OnTriggerEnter(eng::Collider& other) {
  // Without `plane` a touch has no effect at all: the ship is not hidden either.
  if (!plane || !missions::IsTagged(other, "Finish")) return;
  GameManager::Instance().GameLoose(static_cast<int>(LossReason::Ship));
  Invoke("DisableObj", 1);
}

void Ship::DisableObj() { gameObject().SetActive(false); }

void Ship::Reflect(eng::TypeBuilder<Ship>& t) {
  t.Field("plane", &Ship::plane).Method("DisableObj", &Ship::DisableObj);
}

}  // namespace game
