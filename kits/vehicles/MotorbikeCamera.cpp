#include "kits/vehicles/MotorbikeCamera.h"

namespace kits {

void MotorbikeCamera::SetTarget(eng::Transform* t) {
  target = t;
  if (t) SnapToTarget();
}

}  // namespace kits
