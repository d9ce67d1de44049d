/*
 * Turns a trigger contact into a scene change, keeping no state between contacts.
 */
#include "game/missions/check_Dropping.h"

#include "engine/physics/Collider2D.h"
#include "game/core/SceneChange.h"

namespace game {

void check_Dropping::OnTriggerEnter2D(eng::Collider2D& other) {
  // Without this filter, touching any other trigger would change the scene.
  if (!other.CompareTag("Land")) return;
  ChangeScene(*this, Scenes::Car2dGame);
}

}  // namespace game
