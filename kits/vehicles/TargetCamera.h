// A follow camera given the transform to follow (the level sets it when it hands a vehicle
// or the animal to the player). The motorbike's, the animal's and the aeroplane's cameras are
// this camera under their own names, with their own distances.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "kits/vehicles/FollowCamera.h"

namespace kits {

class TargetCamera : public FollowCamera {
 public:
  static void Reflect(eng::TypeBuilder<TargetCamera>& t);
  eng::Ref<eng::Transform> target;

  /// Follows `t` from now on, jumping behind it at once (null: none).
  void SetTarget(eng::Transform* t);
  eng::Transform* FollowTarget() const override { return target.Get(); }
};

}  // namespace kits
