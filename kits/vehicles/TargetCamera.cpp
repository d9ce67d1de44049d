/*
 * Switches the followed transform, snapping to a new one at once, and adds it to FollowCamera's
 * reflected members.
 */
#include "kits/vehicles/TargetCamera.h"

namespace kits {

void TargetCamera::SetTarget(eng::Transform* t) {
  target = t;
  if (t) SnapToTarget();
}

void TargetCamera::Reflect(eng::TypeBuilder<TargetCamera>& t) {
  t.Base<FollowCamera>().Field("target", &TargetCamera::target).Method("SetTarget", &TargetCamera::SetTarget);
}

}  // namespace kits
