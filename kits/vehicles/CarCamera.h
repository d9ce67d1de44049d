// The car kit's camera: follows the object set as its target (the level sets it to the car it
// hands control to).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "kits/vehicles/FollowCamera.h"

namespace eng {
class GameObject;
}

namespace kits {

class CarCamera : public FollowCamera {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<CarCamera>& t);
  eng::Ref<eng::GameObject> target;

  /// Follows `object` from now on, jumping behind it at once (null: none).
  void SetTarget(eng::GameObject* object);
  eng::GameObject* GetTarget() const { return target.Get(); }
  eng::Transform* FollowTarget() const override;
};

}  // namespace kits
