// A box of `size` in the object's XY plane.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2D {
 public:
  static void Reflect(TypeBuilder<BoxCollider2D>& t) {
    t.Base<Collider2D>()
        .Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
  }
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s);

 private:
  void DescribeShape(ShapeSink2D& shape, Vec2 scale) const override;
  Vec2 size_{1, 1};
};

}  // namespace eng
