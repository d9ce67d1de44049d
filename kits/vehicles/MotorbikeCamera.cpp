/*
 * Stores the camera's target and snaps to it at once, unless the target is null.
 */
#include "kits/vehicles/MotorbikeCamera.h"

namespace kits {

void MotorbikeCamera::SetTarget(eng::Transform* t) {
  target = t;
  if (t) SnapToTarget();
}

void MotorbikeCamera::Reflect(eng::TypeBuilder<MotorbikeCamera>& t) {
  t.Base<FollowCamera>()
      .Field("target", &MotorbikeCamera::target);
}

}  // namespace kits
