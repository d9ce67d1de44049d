// A circle of `radius` (scaled by the larger of the X and Y scales).
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D : public Collider2D {
 public:
  static void Reflect(TypeBuilder<CircleCollider2D>& t) {
    t.Base<Collider2D>()
        .Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
  }
  float radius() const { return radius_; }
  void SetRadius(float r);

 private:
  void DescribeShape(ShapeSink2D& shape, Vec2 scale) const override;
  float radius_ = 0.5f;
};

}  // namespace eng
