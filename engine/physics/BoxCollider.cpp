/*
 * Describes the box to the physics layer by half extents; each setter stores its value, then marks
 * the shape changed.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/ShapeSink.h"

namespace eng {

void BoxCollider::SetCenter(Vec3 c) {
  center_ = c;
  MarkShapeChanged();
}

void BoxCollider::SetSize(Vec3 s) {
  size_ = s;
  MarkShapeChanged();
}

Vec3 BoxCollider::DescribeShape(ShapeSink3D& shape, Vec3 scale, bool) const {
  // Size (2, -4, 6) at scale (1, 2, 1) gives half extents (1, 4, 3).
  shape.Box(Vec3::Scale(Vec3::Abs(size_), Vec3::Abs(scale)) * 0.5f);
  return center_;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>()
      .Property("center", &BoxCollider::center, &BoxCollider::SetCenter)
      .Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

}  // namespace eng
