/*
 * Stores the sphere's centre and radius and calls MarkShapeChanged after each change, so the base
 * Collider learns that its shape is out of date.
 */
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
      .Property("center", &SphereCollider::center, &SphereCollider::SetCenter)
      .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

}  // namespace eng
