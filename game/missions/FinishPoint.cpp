/*
 * Completes the level on a solid collision with something tagged Player and ignores other
 * contacts.
 */
#include "game/missions/FinishPoint.h"

#include "game/core/GameManager.h"
#include "game/missions/PlayerTouch.h"

namespace game {

void FinishPoint::OnCollisionEnter(const eng::Collision& collision) {
  if (missions::IsTagged(collision, "Player")) GameManager::Instance().TaskComplete();
}

}  // namespace game
