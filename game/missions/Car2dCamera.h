// The side-view camera: follows its target across the screen (X and Y), a little ahead of
// it, eased so that bumps do not shake the picture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace game {

class Car2dCamera : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Car2dCamera>& t);
  eng::Ref<eng::Transform> target;
  /// From the target to the camera (z: how far in front of the picture it stands).
  eng::Vec3 offset{4, 2, -20};
  /// How quickly it catches up, per second; 0 sticks to the target.
  float smoothing = 4;

  void Start() override;
  void LateUpdate() override;

 private:
  eng::Vec3 Wanted() const;
};

}  // namespace game
