// Water: the player's vehicle entering it loses the level, for `reason` (the water, or the sea
// under an aeroplane).
#pragma once

#include "engine/core/Component.h"
#include "game/missions/LossReason.h"

namespace game {

class WaterTrigger : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<WaterTrigger>& t);
  LossReason reason = LossReason::Water;
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
