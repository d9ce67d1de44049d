// The motorbike's camera: follows the transform it is given (the level sets it to the
// motorbike's transform when it hands the bike to the player).
#pragma once

#include "kits/vehicles/TargetCamera.h"

namespace kits {

class MotorbikeCamera : public TargetCamera {
 public:
  static void Reflect(eng::TypeBuilder<MotorbikeCamera>& t) { t.Base<TargetCamera>(); }
};

}  // namespace kits
