// Water: the player's vehicle entering it loses the level.
#pragma once

#include "engine/core/Component.h"

namespace game {

class WaterTrigger : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
