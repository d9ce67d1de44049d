/*
 * Plays the ramp's own sound when a collider of the player's vehicle enters the trigger.
 */
#include "game/missions/Ramp.h"

#include "engine/core/GameObject.h"
#include "game/missions/MissionSound.h"
#include "game/missions/PlayerTouch.h"

namespace game {

void Ramp::OnTriggerEnter(eng::Collider& other) {
  if (missions::IsTagged(other, "Player")) missions::PlayOwnSound(&gameObject());
}

}  // namespace game
