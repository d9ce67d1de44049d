#include "game/missions/WaterTrigger.h"

#include "game/core/GameManager.h"
#include "game/missions/PlayerTouch.h"

namespace game {

void WaterTrigger::OnTriggerEnter(eng::Collider& other) {
  if (missions::IsTagged(other, "Player")) GameManager::Instance().GameLoose(static_cast<int>(reason));
}

void WaterTrigger::Reflect(eng::TypeBuilder<WaterTrigger>& t) {
  t.Field("reason", &WaterTrigger::reason);
}

}  // namespace game
