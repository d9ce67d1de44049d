// A hazard on the road: the first hits are forgiven (GameManager::Chance), the next one
// loses the level. It stays solid, so every new contact counts.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Hurdles : public eng::Component {
 public:
  void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace game
