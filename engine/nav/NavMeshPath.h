// A route over a navigation mesh: its corners from start to end and whether it reaches the goal.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class NavMeshPathStatus {
  PathComplete,  ///< the corners lead from the start to the requested end
  PathPartial,   ///< the end cannot be reached; the corners lead to the closest reachable point
  PathInvalid,   ///< no path: the start or end is too far from the mesh (corners are empty)
};

struct NavMeshPath {
  std::vector<Vec3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void Clear() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  /// Sum of the straight legs between the corners.
  float Length() const {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += Vec3::Distance(corners[i - 1], corners[i]);
    return total;
  }
};

}  // namespace eng
