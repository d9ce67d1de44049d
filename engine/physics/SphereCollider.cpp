/*
 * Keeps a sphere's centre and radius, flags the shape as changed after each edit, and describes
 * the scaled sphere to a shape sink.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeSink.h"

namespace eng {

void SphereCollider::SetCenter(Vec3 c) {
  center_ = c;
  MarkShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  MarkShapeChanged();
}

Vec3 SphereCollider::DescribeShape(ShapeSink3D& shape, Vec3 scale, bool) const {
  Vec3 as = Vec3::Abs(scale);
  // Absolute values make mirrored axes count by size: radius 0.5 under scale (1, -3, 2) gives 1.5.
  shape.Sphere(std::fabs(radius_) * std::max({as.x, as.y, as.z}));
  return center_;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>()
      .Property("center", &SphereCollider::center, &SphereCollider::SetCenter)
      .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

}  // namespace eng
