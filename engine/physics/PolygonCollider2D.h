// A polygon from its outline points (local XY, either winding). Concave outlines are cut
// into triangles.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace eng {

class PolygonCollider2D : public Collider2D {
 public:
  static void Reflect(TypeBuilder<PolygonCollider2D>& t) {
    t.Base<Collider2D>()
        .Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints);
  }
  const std::vector<Vec2>& points() const { return points_; }
  /// Fewer than three points, or an outline without area, is refused with a logged error.
  bool SetPoints(std::vector<Vec2> points);

 private:
  void DescribeShape(ShapeSink2D& shape, Vec2 scale) const override;
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace eng
