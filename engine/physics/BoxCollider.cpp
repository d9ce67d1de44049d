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

}  // namespace eng
