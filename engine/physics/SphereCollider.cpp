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

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>()
      .Field("center", &SphereCollider::center_)
      .Field("radius", &SphereCollider::radius_);
}

}  // namespace eng
