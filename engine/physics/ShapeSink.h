// How a collider tells the physics world its shape: each collider type describes itself
// through these calls, already scaled by its transform, and the world makes the physics
// library's shape from them. A collider that calls nothing has no shape (an empty mesh).
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

class ShapeSink3D {
 public:
  virtual void Box(Vec3 halfExtents) = 0;
  virtual void Sphere(float radius) = 0;
  /// Along local axis 0, 1 or 2: the radius of its ends and the cylinder's length between them.
  virtual void Capsule(int axis, float radius, float cylinder) = 0;
  /// The convex hull of the points.
  virtual void Hull(const std::vector<Vec3>& points) = 0;
  /// Triangles over the vertices, three vertex indices each.
  virtual void Triangles(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) = 0;

 protected:
  ~ShapeSink3D() = default;
};

/// Points and centres are in the collider's local XY plane, offset included and not yet
/// scaled; lengths are scaled.
class ShapeSink2D {
 public:
  virtual void Box(Vec2 center, Vec2 halfExtents) = 0;
  virtual void Circle(Vec2 center, float radius) = 0;
  /// An outline of either winding; a concave one is cut into pieces.
  virtual void Polygon(const std::vector<Vec2>& outline) = 0;

 protected:
  ~ShapeSink2D() = default;
};

}  // namespace eng
