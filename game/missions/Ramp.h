// A ramp: plays its sound each time the player's vehicle drives onto it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Ramp : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
