// A triangle-mesh collider for level geometry (roads, ramps, car parks). Static meshes keep
// their triangles; a `convex` mesh is wrapped in its hull and may sit on a moving body.
// Several boxes can be merged into one mesh with AddBox, so a whole road is one collider.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<MeshCollider>& t);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  /// Three vertex indices per triangle.
  const std::vector<int>& triangles() const { return triangles_; }
  /// Replaces the mesh. Indices out of range or a count not divisible by three are
  /// refused with a logged error, keeping the previous mesh.
  bool SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  /// Replaces the vertices under the triangles; refused (logged, false) when a triangle
  /// would point past them.
  bool SetVertices(std::vector<Vec3> vertices);
  /// Replaces the triangles over the vertices, with SetMesh's rules.
  bool SetTriangles(std::vector<int> triangles);
  /// Appends the twelve triangles of a box (local space).
  void AddBox(Vec3 center, Vec3 size, Quat rotation = Quat::Identity());
  void Clear();

  bool convex() const { return convex_; }
  void SetConvex(bool convex);

 protected:
  Bounds LocalBounds() const override;

 private:
  Vec3 DescribeShape(ShapeSink3D& shape, Vec3 scale, bool onBody) const override;
  bool Fits(const std::vector<int>& triangles, size_t vertexCount) const;
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
  bool convex_ = false;
};

}  // namespace eng
