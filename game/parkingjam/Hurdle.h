// Data of a car-park obstacle: which way it leans away when a car bumps into it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Hurdle : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Hurdle>& t) {
    t.Field("forwardAlongPositiveX", &Hurdle::forwardAlongPositiveX)
        .Field("forwardAlongNegativeX", &Hurdle::forwardAlongNegativeX)
        .Field("forwardAlongPositiveZ", &Hurdle::forwardAlongPositiveZ)
        .Field("forwardAlongNegativeZ", &Hurdle::forwardAlongNegativeZ);
  }
  bool forwardAlongPositiveX = false;
  bool forwardAlongNegativeX = false;
  bool forwardAlongPositiveZ = false;
  bool forwardAlongNegativeZ = false;
};

}  // namespace game
