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
  /// Longest gap between cross sections along the straight part, for the lighting of a
  /// body whose section changes; a box's does not, so it needs none in between.
  float maxGap = 0.6f;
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

/// A solid turned about the Y axis through `profile` stations [height, radius] from bottom to
/// top (heights not decreasing, radii 0 only at the ends): an end of radius 0 closes in a
/// point, any other end in a flat disc; a sharp turn of the profile keeps a crisp edge.
/// Posts, trunks, cones, tiered firs, tapered limbs.
ModelMesh Turned(const std::vector<Vec2>& profile, int segments = 12);

/// A roof on a `size.x` by `size.z` base rising `size.y` from its bottom at 0: its ridge
/// along Z runs `ridge` of the length (1: gabled, less: hipped, 0: a pyramid). Flat faces.
ModelMesh Roof(Vec3 size, float ridge);

/// Foliage: `lumps` overlapping lumpy balls (1 to 6) filling a box of full size `size`
/// centred on the origin; `seed` varies the lumps' places and bumps.
ModelMesh Foliage(Vec3 size, int lumps, int seed);

/// How the windows of a facade are laid out, in metres.
struct FacadeParams {
  Vec3 size{10, 10, 10};  // the walls' box, centred on the origin
  Vec2 pane{1.2f, 1.5f};  // a window's width and height (the ground floor's are taller)
  Vec2 bay{3.0f, 3.2f};   // the spacing of windows along a wall, and of floors
  float proud = 0.05f;    // how far a pane stands out of the wall
  bool door = true;       // a door in the middle bay of the +Z wall's ground floor
};
/// Window panes (flat quads facing out, `proud` in front of the walls) on all four walls of
/// a box, floor by floor, and a door; one mesh for all of them, and not a solid: two
/// triangles a pane, a building's worth in a few hundred. Empty when nothing fits.
ModelMesh Facade(const FacadeParams& p);
/// The panes a facade of these numbers would have (to keep a mesh within 16-bit indices).
int FacadePaneCount(const FacadeParams& p);

}  // namespace modelkit
}  // namespace eng
