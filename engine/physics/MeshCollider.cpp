/*
 * Holds an indexed triangle mesh and hands it to physics either as triangles or as a convex hull.
 * Each triangle index must stay within the vertex list: the replacing setters check this with Fits
 * before storing anything, while AddBox and Clear keep it by changing both lists together. Every
 * successful edit ends in MarkShapeChanged.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeSink.h"

namespace eng {

// An empty triangle list fits any vertex count, so vertices may be set first on an empty collider.
bool MeshCollider::Fits(const std::vector<int>& triangles, size_t vertexCount) const {
  if (triangles.size() % 3 != 0) {
    Debug::LogError("MeshCollider on '" + gameObject().name() + "': " + std::to_string(triangles.size()) +
                    " triangle indices is not a multiple of three");
    return false;
  }
  for (int i : triangles)
    if (i < 0 || i >= static_cast<int>(vertexCount)) {
      Debug::LogError("MeshCollider on '" + gameObject().name() + "': triangle index " + std::to_string(i) +
                      " is outside the " + std::to_string(vertexCount) + " vertices");
      return false;
    }
  return true;
}

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  // Checked before either list is moved, so a refusal leaves the previous mesh whole.
  if (!Fits(triangles, vertices.size())) return false;
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  MarkShapeChanged();
  return true;
}

bool MeshCollider::SetVertices(std::vector<Vec3> vertices) {
  // Tested against the current triangles; a smaller mesh that changes both lists should go through
  // SetMesh.
  if (!Fits(triangles_, vertices.size())) return false;
  vertices_ = std::move(vertices);
  MarkShapeChanged();
  return true;
}

bool MeshCollider::SetTriangles(std::vector<int> triangles) {
  if (!Fits(triangles, vertices_.size())) return false;
  triangles_ = std::move(triangles);
  MarkShapeChanged();
  return true;
}

void MeshCollider::AddBox(Vec3 center, Vec3 size, Quat rotation) {
  // Taken before the corners are appended, so the faces refer to this box: after 8 existing
  // vertices, face 0, 2, 1 becomes 8, 10, 9.
  const int base = static_cast<int>(vertices_.size());
  Vec3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs: 5 is binary 101, giving +x, -y, +z.
    Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    vertices_.push_back(center + rotation * corner);
  }
  // Two triangles per face, wound outwards.
  static const int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                    {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : kFaces)
    for (int k : f) triangles_.push_back(base + k);
  MarkShapeChanged();
}

void MeshCollider::Clear() {
  vertices_.clear();
  triangles_.clear();
  MarkShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  MarkShapeChanged();
}

Vec3 MeshCollider::DescribeShape(ShapeSink3D& shape, Vec3 scale, bool onBody) const {
  // The sink receives no shape at all for an empty mesh.
  if (vertices_.empty() || triangles_.size() < 3) return {};
  std::vector<Vec3> scaled;
  scaled.reserve(vertices_.size());
  for (Vec3 v : vertices_) scaled.push_back(Vec3::Scale(v, scale));
  // The hull is built from the vertices alone, so hollows between triangles are filled in. The
  // warning is only for meshes not marked convex.
  if (convex_ || onBody) {
    if (!convex_)
      Debug::LogWarning("MeshCollider on '" + gameObject().name() + "' moves with a body and is used as its convex hull");
    shape.Hull(scaled);
  } else {
    shape.Triangles(scaled, triangles_);
  }
  // The vertices already sit in the collider's frame, so the centre is zero.
  return {};
}

Bounds MeshCollider::LocalBounds() const {
  if (vertices_.empty()) return {};
  // Starting from a real vertex rather than zero keeps the origin out of the box. An x range of 2
  // to 6 gives centre 4 and half size 2.
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (Vec3 v : vertices_)
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], v[i]);
      hi[i] = std::max(hi[i], v[i]);
    }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  // On an empty collider vertices must be applied before triangles, since SetTriangles refuses
  // indices past the current vertices.
  t.Base<Collider>()
      .Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex)
      .Property("vertices", &MeshCollider::vertices, &MeshCollider::SetVertices)
      .Property("triangles", &MeshCollider::triangles, &MeshCollider::SetTriangles, "three vertex indices a triangle");
}

}  // namespace eng
