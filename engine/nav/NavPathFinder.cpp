#include "engine/nav/NavPathFinder.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "engine/nav/NavFunnel.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

namespace eng {

NavPathFinder::NavPathFinder(const NavMesh& mesh) : mesh_(mesh) {}

NavMeshPath NavPathFinder::Find(Vec3 from, Vec3 to, int areaMask) {
  NavMeshPath path;
  const float snap = mesh_.Settings().snapDistance;
  auto start = mesh_.SnapToMesh(from, snap, areaMask);
  auto end = mesh_.SnapToMesh(to, snap, areaMask);
  if (!start || !end) return path;

  const int startPoly = start->polygon;
  const int endPoly = end->polygon;
  const Vec3 goal = end->position;

  if (startPoly == endPoly) {
    path.corners = {start->position, goal};
    path.status = NavMeshPathStatus::PathComplete;
    return path;
  }

  // A* over polygons. Each polygon is entered at the point of the portal that makes the
  // detour towards the goal shortest, so the costs follow the real route closely. Costs are
  // lengths times the area cost (>= 1), so the straight distance to the goal never
  // overestimates. The end polygon's estimate is exact: the leg to the goal itself.
  const int n = mesh_.PolygonCount();
  if (static_cast<int>(nodes_.size()) < n) nodes_.resize(n);
  if (++visit_ == 0) {  // wrapped: forget every stale mark
    for (Node& node : nodes_) node.visit = 0;
    visit_ = 1;
  }
  auto node = [&](int poly) -> Node& {
    Node& nd = nodes_[poly];
    if (nd.visit != visit_) nd = Node{std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::max(), {}, -1, -1, visit_};
    return nd;
  };

  using Entry = std::pair<float, int>;  // (f, polygon)
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  Node& first = node(startPoly);
  first.g = 0;
  first.pos = start->position;
  first.f = Vec3::Distance(start->position, goal);
  open.push({first.f, startPoly});

  int best = startPoly;  // reachable polygon nearest to the goal, for a partial path
  float bestDistance = std::numeric_limits<float>::max();
  bool found = false;

  while (!open.empty()) {
    auto [f, poly] = open.top();
    open.pop();
    Node& cur = node(poly);
    if (f > cur.f) continue;  // superseded entry
    if (poly == endPoly) {
      found = true;
      break;
    }
    float toGoal = Vec3::Distance(mesh_.ClosestPointOnPolygon(poly, goal), goal);
    if (toGoal < bestDistance) {
      bestDistance = toGoal;
      best = poly;
    }
    const NavPolygon& p = mesh_.GetPolygon(poly);
    const float cost = mesh_.GetAreaCost(p.area);
    for (int li = 0; li < static_cast<int>(p.links.size()); ++li) {
      const NavLink& link = p.links[li];
      const int q = link.neighbour;
      if (!mesh_.InMask(q, areaMask)) continue;
      Vec3 entry = navgeo::BestCrossingPoint(cur.pos, goal, link.right, link.left);
      float g = cur.g + Vec3::Distance(cur.pos, entry) * cost;
      float h = Vec3::Distance(entry, goal);
      if (q == endPoly) h *= mesh_.GetAreaCost(mesh_.GetPolygon(q).area);
      float nf = g + h;
      Node& next = node(q);
      if (nf >= next.f - 1e-6f * std::max(1.0f, nf)) continue;
      next.g = g;
      next.f = nf;
      next.pos = entry;
      next.parent = poly;
      next.link = li;
      open.push({nf, q});
    }
  }

  const int target = found ? endPoly : best;
  const Vec3 last = found ? goal : mesh_.ClosestPointOnPolygon(best, goal);

  // Portals from the target back to the start, then reversed.
  std::vector<NavPortal> portals;
  portals.push_back({last, last});
  for (int poly = target, steps = 0; poly != startPoly && steps < n; ++steps) {
    const Node& nd = nodes_[poly];
    const NavLink& link = mesh_.GetPolygon(nd.parent).links[nd.link];
    portals.push_back({link.left, link.right});
    poly = nd.parent;
  }
  portals.push_back({start->position, start->position});
  std::reverse(portals.begin(), portals.end());

  path.corners = NavFunnel::StringPull(portals);
  path.status = found ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return path;
}

}  // namespace eng
