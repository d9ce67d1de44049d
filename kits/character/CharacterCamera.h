// The animal's follow camera: follows the transform it is given (the level sets it to the
// animal's transform when the player takes the animal over).
#pragma once

#include "engine/core/Object.h"
#include "kits/vehicles/FollowCamera.h"

namespace kits {

class CharacterCamera final : public FollowCamera {
 public:
  static void Reflect(eng::TypeBuilder<CharacterCamera>& t);

  eng::Ref<eng::Transform> target;

  /// Follows `t` from now on, jumping behind it at once.
  void SetTarget(eng::Transform* t);
  eng::Transform* FollowTarget() const override { return target.Get(); }
};

}  // namespace kits
