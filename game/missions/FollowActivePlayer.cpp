/*
 * Once at start and again in each late update, copies the active vehicle's position plus the
 * offset onto this object, leaving its rotation alone.
 */
#include "game/missions/FollowActivePlayer.h"

#include "engine/core/GameObject.h"
#include "game/missions/LevelManager.h"

namespace game {

void FollowActivePlayer::Start() { Follow(); }

void FollowActivePlayer::LateUpdate() { Follow(); }

void FollowActivePlayer::Follow() {
  LevelManager* lm = LevelManager::instance.Get();
  if (!lm) return;
  const int i = lm->currentActivePlayer;
  // SpawnedPlayers can be empty or shorter than the index; the object then keeps its last
  // position.
  if (i < 0 || i >= static_cast<int>(lm->SpawnedPlayers.size())) return;
  eng::GameObject* vehicle = lm->SpawnedPlayers[i].Get();
  if (vehicle) transform().SetPosition(vehicle->transform().position() + offset);
}

void FollowActivePlayer::Reflect(eng::TypeBuilder<FollowActivePlayer>& t) { t.Field("offset", &FollowActivePlayer::offset); }

}  // namespace game
