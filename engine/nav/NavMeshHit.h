// Result of a nearest-point query on a navigation mesh.
#pragma once

#include "engine/core/Math.h"

namespace eng {

struct NavMeshHit {
  Vec3 position;         ///< the point on the mesh
  float distance = 0;    ///< 3D distance from the queried point to `position`
  int area = -1;         ///< area index of the polygon that was hit
  int polygon = -1;      ///< index of the polygon that was hit
  int mask() const { return area >= 0 ? (1 << area) : 0; }
};

}  // namespace eng
