/*
 * Invokes the onPlayerEnter actions on each trigger entry by a collider tagged "Player" itself or
 * through its body.
 */
#include "game/missions/PlayerTriggerEvent.h"

#include "game/missions/PlayerTouch.h"

namespace game {

void PlayerTriggerEvent::OnTriggerEnter(eng::Collider& other) {
  if (missions::IsTagged(other, "Player")) onPlayerEnter.Invoke();
}

void PlayerTriggerEvent::Reflect(eng::TypeBuilder<PlayerTriggerEvent>& t) {
  t.Field("onPlayerEnter", &PlayerTriggerEvent::onPlayerEnter);
}

}  // namespace game
