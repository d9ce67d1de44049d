// The aeroplane's chase camera: follows the transform it is given (the flying object), from
// farther back and higher than a car's camera.
#pragma once

#include "engine/core/Object.h"
#include "kits/vehicles/FollowCamera.h"

namespace kits {

class FlightCamera final : public FollowCamera {
 public:
  static void Reflect(eng::TypeBuilder<FlightCamera>& t);

  FlightCamera() {
    distance = 14.0f;
    height = 4.0f;
    pivotHeight = 1.0f;
    speedDistance = 0.06f;
    turnSharpness = 3.0f;
  }
  eng::Ref<eng::Transform> target;

  /// Follows `t` from now on, jumping behind it at once.
  void SetTarget(eng::Transform* t);
  eng::Transform* FollowTarget() const override { return target.Get(); }
};

}  // namespace kits
