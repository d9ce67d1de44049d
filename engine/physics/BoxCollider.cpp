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
      .Field("center", &BoxCollider::center_)
      .Field("size", &BoxCollider::size_);
}

}  // namespace eng
