// The aeroplane's chase camera: follows the transform it is given (the flying object), from
// farther back and higher than a car's camera.
#pragma once

#include "kits/vehicles/TargetCamera.h"

namespace kits {

class FlightCamera final : public TargetCamera {
 public:
  static void Reflect(eng::TypeBuilder<FlightCamera>& t) { t.Base<TargetCamera>(); }

  FlightCamera() {
    distance = 14.0f;
    height = 4.0f;
    pivotHeight = 1.0f;
    speedDistance = 0.06f;
    turnSharpness = 3.0f;
  }
};

}  // namespace kits
