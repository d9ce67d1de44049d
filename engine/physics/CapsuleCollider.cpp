/*
 * Keeps the capsule's dimensions and passes each change on through MarkShapeChanged, so the
 * physics world sees the new shape. Only SetDirection checks its argument; centre, radius and
 * height are stored as given. LocalBounds therefore works with absolute sizes and clamps the axis
 * again.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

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

Bounds CapsuleCollider::LocalBounds() const {
  Vec3 e = Vec3::One() * std::fabs(radius_);
  // The height includes the caps, so the long axis never gets shorter than the radius: radius 0.5
  // with height 2 reaches 1, with height 0.6 still 0.5.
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
