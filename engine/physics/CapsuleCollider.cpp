/*
 * Turns centre, radius, height and axis into a capsule for the physics shape and into an unscaled
 * local box. Setters keep the numbers as given and mark the shape changed; negative or too small
 * sizes are dealt with only when the shape or box is computed.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeSink.h"

namespace eng {

void CapsuleCollider::SetCenter(Vec3 c) {
  center_ = c;
  MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  MarkShapeChanged();
}

bool CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Debug::LogError("CapsuleCollider on '" + gameObject().name() + "': direction must be 0, 1 or 2, got " +
                    std::to_string(axis));
    return false;
  }
  direction_ = axis;
  MarkShapeChanged();
  return true;
}

Vec3 CapsuleCollider::DescribeShape(ShapeSink3D& shape, Vec3 scale, bool) const {
  constexpr float kMin = 1e-4f;
  Vec3 as = Vec3::Abs(scale);
  int axis = std::clamp(direction_, 0, 2);
  // The radius follows the larger scale across the axis, the height the scale along it.
  float radial = axis == 0 ? std::max(as.y, as.z) : axis == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y);
  float radius = std::max(std::fabs(radius_) * radial, kMin);
  // The sink takes the length between the cap centres: height 2 with radius 0.5 leaves 1. A height
  // below the diameter gives 0, a sphere.
  shape.Capsule(axis, radius, std::max(std::fabs(height_) * as[axis] - 2.0f * radius, 0.0f));
  return center_;
}

Bounds CapsuleCollider::LocalBounds() const {
  Vec3 e = Vec3::One() * std::fabs(radius_);
  // Never less than the radius, to agree with that sphere case.
  e[std::clamp(direction_, 0, 2)] = std::max(std::fabs(height_) * 0.5f, std::fabs(radius_));
  return {center_, e};
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>()
      .Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter)
      .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
      .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

}  // namespace eng
