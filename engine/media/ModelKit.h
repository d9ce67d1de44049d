// The modelling kit: smooth, closed meshes from a few numbers (a body lofted from a side
// profile and a plan with rounded edges, rounded boxes, rings turned about an axis, wheel
// rims). Geometry only: what the meshes stand for is the data's business.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// A triangle mesh with one normal per vertex. Triangles are wound so that the cross
/// product (b - a) x (c - a) points out of the solid (the renderer's front faces).
struct ModelMesh {
  struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
  };
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  /// The smallest box around the vertices (zero when empty).
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
  /// Adds another mesh's vertices and triangles, moved by `offset`.
  void Append(const ModelMesh& other, Vec3 offset = {});
};

namespace modelkit {

/// One station of a side profile: at length `z` the body spans heights `bottom` to `top`.
struct ProfileStation {
  float z = 0, bottom = 0, top = 1;
};
/// One station of a plan: at length `z` the body is `halfWidth` either side of the middle.
struct PlanStation {
  float z = 0, halfWidth = 0.5f;
};

/// How a body is lofted.
struct LoftParams {
  /// Side profile along +Z (rear to front), at least two stations, z increasing.
  std::vector<ProfileStation> side;
  /// Plan along +Z, at least one station (one: the same width all along), z increasing.
  std::vector<PlanStation> plan;
  /// Radius of the rounded edges, all round and at both ends.
  float bevel = 0.06f;
  /// Share of the half width the top loses against the bottom (sides lean in), 0..0.6.
  float tumble = 0.0f;
  /// Arc points per rounded corner (more: smoother and dearer).
  int arcSegments = 3;
};

/// A body lofted through the side profile and the plan: cross sections are rounded
/// rectangles (narrowing to the top by `tumble`), both ends are rounded by `bevel` and
/// closed; the result stays inside the profile's and the plan's outline.
ModelMesh Loft(const LoftParams& p);

/// A box of full size `size` centred on the origin with edges rounded by `bevel`.
ModelMesh RoundedBox(Vec3 size, float bevel, int arcSegments = 2);

/// A ring turned about the X axis: radii `inner` to `outer`, `width` along X, the outer
/// edges rounded by `shoulder` (a tyre; with a small inner radius, a hub).
ModelMesh Ring(float outer, float inner, float width, float shoulder, int segments = 16);

/// A wheel rim about the X axis: a lip of radius `radius` and `width`, a dished disc and,
/// when `spokes` > 0, that many spokes from the centre to the lip (the disc then thin).
ModelMesh Rim(float radius, float width, int spokes, int segments = 16);

}  // namespace modelkit
}  // namespace eng
