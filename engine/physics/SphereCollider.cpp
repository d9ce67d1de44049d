#include "engine/physics/SphereCollider.h"

namespace eng {

void SphereCollider::SetCenter(Vec3 c) {
  center_ = c;
  MarkShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  MarkShapeChanged();
}

}  // namespace eng
