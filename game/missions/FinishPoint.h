// The end of a driving level: the player's vehicle driving into it completes the level.
#pragma once

#include "engine/core/Component.h"

namespace game {

class FinishPoint : public eng::Component {
 public:
  void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace game
