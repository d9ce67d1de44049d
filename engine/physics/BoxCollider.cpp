/*
 * Stores a box's centre and size; both setters, which reflection uses too, call MarkShapeChanged()
 * so that each change is reported.
 */
#include "engine/physics/BoxCollider.h"

namespace eng {

void BoxCollider::SetCenter(Vec3 c) {
  center_ = c;
  MarkShapeChanged();
}

void BoxCollider::SetSize(Vec3 s) {
  size_ = s;
  MarkShapeChanged();
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>()
      .Property("center", &BoxCollider::center, &BoxCollider::SetCenter)
      .Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

}  // namespace eng
