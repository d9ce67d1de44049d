// The built-in primitives: their sizes, facing, and that the closed ones are watertight
// with every triangle wound outwards.
#include "engine/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace eng {
namespace {

// Checks the vertex and index data that PrimitiveMesh::Build returns, without drawing anything.
// One constant table gives each shape's expected half size and whether it is closed. The size,
// winding and watertightness tests walk that table, while the facing and roundness tests name
// their shapes directly. Each test builds its meshes afresh, so the tests can run in any order.
// Bounds holds two opposite corners of the box around a mesh's vertices.
struct Bounds {
  Vec3 min, max;
};

Bounds Measure(const PrimitiveMesh& m) {
  // The box starts inside out so that the first vertex replaces both corners; a mesh without
  // vertices would come back with min above max.
  Bounds b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
  for (const auto& v : m.vertices)
    for (int i = 0; i < 3; ++i) {
      b.min[i] = std::min(b.min[i], v.position[i]);
      b.max[i] = std::max(b.max[i], v.position[i]);
    }
  return b;
}

void ExpectVec(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct Case {
  DrawPrimitive kind;
  const char* name;
  Vec3 half;
  bool closed;
};

// Half sizes are measured from the origin, so the 10 by 10 plane has {5, 0, 5}; a zero marks the
// axis along which a flat shape has no thickness.
const Case kCases[] = {
    {DrawPrimitive::Cube, "cube", {0.5f, 0.5f, 0.5f}, true},
    {DrawPrimitive::Sphere, "sphere", {0.5f, 0.5f, 0.5f}, true},
    {DrawPrimitive::Cylinder, "cylinder", {0.5f, 1.0f, 0.5f}, true},
    {DrawPrimitive::Capsule, "capsule", {0.5f, 1.0f, 0.5f}, true},
    {DrawPrimitive::Plane, "plane", {5.0f, 0.0f, 5.0f}, false},
    {DrawPrimitive::Quad, "quad", {0.5f, 0.5f, 0.0f}, false},
};

TEST(PrimitiveMesh, SizesAreTheUsualUnitOnesAndCentred) {
  for (const Case& c : kCases) {
    PrimitiveMesh m = PrimitiveMesh::Build(c.kind);
    ASSERT_FALSE(m.indices.empty()) << c.name;
    Bounds b = Measure(m);
    ExpectVec(b.max, c.half, c.name);
    // Checking both ends is what proves centring: a cube spanning 0 to 1 has the right size but
    // would fail here and above.
    ExpectVec(b.min, -c.half, c.name);
    ExpectVec(PrimitiveMesh::HalfExtents(c.kind), c.half, c.name);
  }
}

TEST(PrimitiveMesh, TrianglesAreWoundAlongTheirNormalsAndIndicesValid) {
  for (const Case& c : kCases) {
    PrimitiveMesh m = PrimitiveMesh::Build(c.kind);
    ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
    for (const auto& v : m.vertices) EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f) << c.name;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(m.indices[i + 2], m.vertices.size());
      const auto& a = m.vertices[m.indices[i]];
      const auto& b = m.vertices[m.indices[i + 1]];
      const auto& d = m.vertices[m.indices[i + 2]];
      // The cross product is twice the triangle's area long, so zero means a collapsed triangle.
      // On round shapes the vertex normals only approximate the face's direction, so a positive
      // dot product is asked for, not equality.
      Vec3 face = Vec3::Cross(b.position - a.position, d.position - a.position);
      ASSERT_GT(face.Magnitude(), 0.0f) << c.name << " degenerate triangle " << i / 3;
      EXPECT_GT(Vec3::Dot(face, a.normal + b.normal + d.normal), 0.0f) << c.name << " tri " << i / 3;
    }
  }
}

TEST(PrimitiveMesh, FlatPrimitivesFaceTheirWay) {
  for (const auto& v : PrimitiveMesh::Build(DrawPrimitive::Plane).vertices)
    ExpectVec(v.normal, Vec3::Up(), "plane");
  for (const auto& v : PrimitiveMesh::Build(DrawPrimitive::Quad).vertices)
    ExpectVec(v.normal, Vec3::Back(), "quad");
}

TEST(PrimitiveMesh, RoundSurfacesLieAtHalfAUnitFromTheirAxis) {
  for (const auto& v : PrimitiveMesh::Build(DrawPrimitive::Sphere).vertices)
    EXPECT_NEAR(v.position.Magnitude(), 0.5f, 1e-4f);
  for (const auto& v : PrimitiveMesh::Build(DrawPrimitive::Capsule).vertices) {
    // Distance to the segment between the cap centres (0, +-0.5, 0).
    Vec3 nearest{0, std::clamp(v.position.y, -0.5f, 0.5f), 0};
    EXPECT_NEAR((v.position - nearest).Magnitude(), 0.5f, 1e-4f);
  }
}

// In a closed, consistently wound surface each edge is used once in each direction.
TEST(PrimitiveMesh, ClosedPrimitivesAreWatertight) {
  // Corners are matched by position, not by index, because a point stored several times with
  // different normals must still count as one. Rounding to 1/10000 of a unit absorbs float noise:
  // 0.5 becomes 5000.
  auto key = [](Vec3 p) {
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
  };
  using Key = decltype(key(Vec3{}));
  for (const Case& c : kCases) {
    if (!c.closed) continue;
    PrimitiveMesh m = PrimitiveMesh::Build(c.kind);
    std::map<std::pair<Key, Key>, int> directed;
    for (size_t i = 0; i < m.indices.size(); i += 3)
      for (int e = 0; e < 3; ++e) {
        Key a = key(m.vertices[m.indices[i + e]].position);
        Key b = key(m.vertices[m.indices[i + (e + 1) % 3]].position);
        ++directed[{a, b}];
      }
    int bad = 0;
    for (const auto& [edge, count] : directed) {
      auto back = directed.find({edge.second, edge.first});
      // A missing neighbour leaves an edge without its reverse; a flipped neighbour runs along the
      // shared edge the same way, which gives a count of 2.
      if (count != 1 || back == directed.end() || back->second != 1) ++bad;
    }
    EXPECT_EQ(bad, 0) << c.name;
  }
}

}  // namespace
}  // namespace eng
