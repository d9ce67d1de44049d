// Route search over a navigation mesh: A* across polygons, then string pulling over portals.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"

namespace eng {

class NavMesh;

class NavPathFinder {
 public:
  explicit NavPathFinder(const NavMesh& mesh);
  /// See NavMesh::CalculatePath. The finder keeps its buffers between calls.
  NavMeshPath Find(Vec3 from, Vec3 to, int areaMask);

 private:
  struct Node {
    float g = 0;      // cost from the start to `pos`
    float f = 0;      // g plus the estimate to the end
    Vec3 pos;         // where the route enters this polygon
    int parent = -1;  // polygon the route came from
    int link = -1;    // index of the parent's link used to enter
    unsigned visit = 0;  // equals visit_ while the fields above belong to the current search
  };

  const NavMesh& mesh_;
  std::vector<Node> nodes_;
  unsigned visit_ = 0;
};

}  // namespace eng
