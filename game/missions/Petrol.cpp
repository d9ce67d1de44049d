/*
 * Handles the pickup of a fuel can: a collider tagged as the player refills the fuel, and the can
 * is switched off in two steps, its first child at once and the whole object later.
 */
#include "game/missions/Petrol.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/missions/MissionSound.h"
#include "game/missions/PlayerTouch.h"

namespace game {

void Petrol::OnTriggerEnter(eng::Collider& other) {
  if (!missions::IsTagged(other, "Player")) return;
  missions::PlayOwnSound(&gameObject());
  GameManager::Instance().RefillFuel();
  if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(false);
  // The string must match the name that Reflect registers.
  Invoke("DisableObj", 0.5f);
}

void Petrol::DisableObj() { gameObject().SetActive(false); }

void Petrol::Reflect(eng::TypeBuilder<Petrol>& t) {
  t.Method("DisableObj", &Petrol::DisableObj);
}

}  // namespace game
