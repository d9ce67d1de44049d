// The motorbike's camera: follows the transform it is given (the level sets it to the
// motorbike's transform when it hands the bike to the player).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "kits/vehicles/FollowCamera.h"

namespace kits {

class MotorbikeCamera : public FollowCamera {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<MotorbikeCamera>& t);
  eng::Ref<eng::Transform> target;

  /// Follows `t` from now on, jumping behind it at once (null: none).
  void SetTarget(eng::Transform* t);
  eng::Transform* FollowTarget() const override { return target.Get(); }
};

}  // namespace kits
