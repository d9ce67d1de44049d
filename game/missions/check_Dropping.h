// In the side-view car scene's approach: the car landing on ground tagged "Land" opens the
// scene "Car2dGame".
#pragma once

#include "engine/core/Component.h"

namespace game {

class check_Dropping : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};

}  // namespace game
