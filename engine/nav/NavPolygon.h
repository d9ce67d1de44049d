// One walkable convex polygon of a navigation mesh, with the portals to its neighbours.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// The shared stretch of edge between a polygon and one neighbour. `left` and `right` are as
/// seen by someone leaving this polygon through the portal.
struct NavLink {
  int neighbour = -1;
  int edge = -1;  ///< edge of this polygon (from vertex `edge` to `edge + 1`)
  Vec3 left;
  Vec3 right;
};

struct NavPolygon {
  std::vector<Vec3> vertices;  ///< counter-clockwise seen from above (X right, Z up the page)
  int area = 0;
  std::vector<NavLink> links;
  Vec3 boundsMin;
  Vec3 boundsMax;
  bool flat = true;  ///< all vertices at the same height
};

}  // namespace eng
