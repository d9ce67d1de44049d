#include "engine/nav/NavFunnel.h"

#include "engine/nav/NavGeometry.h"

namespace eng {

using navgeo::SameXZ;
using navgeo::TriArea2;

namespace {

// Drops corners that lie on the straight leg between their neighbours (in X/Z): the funnel
// makes one whenever the line from the apex grazes a portal end point exactly.
void DropStraightCorners(std::vector<Vec3>& pts) {
  constexpr float kTolerance = 1e-4f;
  size_t out = 1;
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    Vec3 a = pts[out - 1], b = pts[i], c = pts[i + 1];
    Vec3 ac = c - a;
    float len = navgeo::DistanceXZ(a, c);
    bool onLeg = false;
    if (SameXZ(a, b)) {
      onLeg = true;
    } else if (len > 0) {
      float side = std::fabs(navgeo::Cross2(ac, b - a)) / len;
      float along = navgeo::Dot2(b - a, ac) / len;
      onLeg = side <= kTolerance && along >= 0 && along <= len;
    }
    if (!onLeg) pts[out++] = b;
  }
  if (pts.size() >= 2) pts[out++] = pts.back();
  pts.resize(out);
}

}  // namespace

std::vector<Vec3> NavFunnel::StringPull(std::span<const NavPortal> portals) {
  std::vector<Vec3> pts;
  if (portals.empty()) return pts;

  Vec3 apex = portals[0].left;
  Vec3 left = portals[0].left;
  Vec3 right = portals[0].right;
  size_t apexIndex = 0, leftIndex = 0, rightIndex = 0;
  pts.push_back(apex);

  for (size_t i = 1; i < portals.size(); ++i) {
    Vec3 newLeft = portals[i].left;
    Vec3 newRight = portals[i].right;

    // Right side of the funnel: move it in if the new point does not widen the funnel.
    if (TriArea2(apex, right, newRight) >= 0) {
      if (SameXZ(apex, right) || TriArea2(apex, left, newRight) < 0) {
        right = newRight;
        rightIndex = i;
      } else {
        // The right side crossed over the left: the left point is a corner of the route.
        apex = left;
        apexIndex = leftIndex;
        pts.push_back(apex);
        left = right = apex;
        leftIndex = rightIndex = apexIndex;
        i = apexIndex;
        continue;
      }
    }

    // Left side, mirrored.
    if (TriArea2(apex, left, newLeft) <= 0) {
      if (SameXZ(apex, left) || TriArea2(apex, right, newLeft) > 0) {
        left = newLeft;
        leftIndex = i;
      } else {
        apex = right;
        apexIndex = rightIndex;
        pts.push_back(apex);
        left = right = apex;
        leftIndex = rightIndex = apexIndex;
        i = apexIndex;
        continue;
      }
    }
  }

  Vec3 end = portals.back().left;
  if (pts.size() < 2 || !(pts.back() == end)) pts.push_back(end);
  DropStraightCorners(pts);
  return pts;
}

}  // namespace eng
