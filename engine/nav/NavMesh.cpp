/*
 * Keeps walkable ground as convex polygons, checks each one as it is added, links it to its
 * neighbours and answers nearest-point and route queries. AddPolygon stores vertices
 * counter-clockwise in X/Z, and the linking, containment and height code rely on that winding.
 * Links refer to polygons by index, so polygons are only appended or cleared all together. Point
 * queries scan the polygons one by one, while routes are handed to a NavPathFinder made for the
 * call.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavPathFinder.h"

namespace eng {

using navgeo::Cross2;
using navgeo::Dot2;

// All 32 cost slots start at 1, so AddArea has no cost to set. Walkable goes in first and thereby
// gets index 0.
NavMesh::NavMesh(NavMeshSettings settings) : settings_(settings) {
  areaCosts_.fill(1.0f);
  areaNames_.emplace_back(kWalkable);
}

// --- areas -------------------------------------------------------------------------------

int NavMesh::AddArea(std::string_view name) {
  if (name.empty()) return -1;
  int existing = GetAreaFromName(name);
  if (existing >= 0) return existing;
  // An area index doubles as a bit position in a 32-bit mask, which sets the limit.
  if (AreaCount() >= kMaxAreas) return -1;
  areaNames_.emplace_back(name);
  return AreaCount() - 1;
}

int NavMesh::GetAreaFromName(std::string_view name) const {
  for (int i = 0; i < AreaCount(); ++i)
    if (areaNames_[i] == name) return i;
  return -1;
}

int NavMesh::GetAreaMask(std::string_view name) const {
  int area = GetAreaFromName(name);
  // Shifts an unsigned 1 so that area 31 can use the top bit; InMask casts back to unsigned before
  // testing it.
  return area >= 0 ? static_cast<int>(1u << area) : 0;
}

const std::string& NavMesh::GetAreaName(int area) const {
  assert(area >= 0 && area < AreaCount() && "NavMesh::GetAreaName: no such area");
  return areaNames_[area];
}

bool NavMesh::SetAreaCost(int area, float cost) {
  // Written as !(cost >= 1) so that NaN is refused too; isfinite then catches infinity.
  if (area < 0 || area >= AreaCount() || !(cost >= 1.0f) || !std::isfinite(cost)) return false;
  areaCosts_[area] = cost;
  return true;
}

float NavMesh::GetAreaCost(int area) const {
  return area >= 0 && area < kMaxAreas ? areaCosts_[area] : 1.0f;
}

// --- authoring ---------------------------------------------------------------------------

int NavMesh::AddPolygon(std::span<const Vec3> points, std::string_view area, std::string* error) {
  // Every refusal returns through here before polygons_ is touched, so a failed call leaves the
  // existing polygons and links as they were.
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return -1;
  };
  const size_t n = points.size();
  if (n < 3) return fail("needs at least 3 points, got " + std::to_string(n));
  // Must come first: comparisons with NaN are false, so a NaN point would slip through the checks
  // below.
  for (size_t i = 0; i < n; ++i) {
    const Vec3& p = points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return fail("point " + std::to_string(i) + " is not a finite number");
  }
  const float tol = settings_.linkTolerance;
  // Lengths are measured in X/Z, so a vertical edge is refused as well. This also keeps the later
  // divisions by edge length, here and in TryLink, away from zero.
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    if (navgeo::DistanceXZ(points[i], points[j]) <= tol)
      return fail("points " + std::to_string(i) + " and " + std::to_string(j) +
                  " are at the same place");
  }
  // Sums to twice the signed area. The square (0,0), (2,0), (2,2), (0,2) gives 0 + 4 + 4 + 0 = 8;
  // a positive sum means counter-clockwise.
  float area2 = 0;
  for (size_t i = 0; i < n; ++i) area2 += Cross2(points[i], points[(i + 1) % n]);
  if (std::fabs(area2) <= tol * tol)
    return fail("has no area (its points lie on one line)");
  const float sign = area2 > 0 ? 1.0f : -1.0f;
  // Convex: no point turns the wrong way, and every point lies on the inner side of (or on)
  // every edge, which also rules out star shapes that wind round more than once.
  for (size_t k = 0; k < n; ++k) {
    Vec3 prev = points[(k + n - 1) % n], p = points[k], next = points[(k + 1) % n];
    // Dividing by both edge lengths leaves the sine of the turn, so the limit does not depend on
    // polygon size. Points in the middle of a straight edge pass.
    float turn = sign * Cross2(p - prev, next - p) /
                 (navgeo::DistanceXZ(prev, p) * navgeo::DistanceXZ(p, next));
    if (turn < -1e-4f) return fail("not convex at point " + std::to_string(k));
  }
  for (size_t i = 0; i < n; ++i) {
    Vec3 a = points[i], b = points[(i + 1) % n];
    float len = navgeo::DistanceXZ(a, b);
    for (size_t k = 0; k < n; ++k)
      if (sign * Cross2(b - a, points[k] - a) / len < -tol)
        return fail("not convex (its edges cross)");
  }
  // Resolved only after the shape checks, so a badly shaped polygon cannot use up an area slot.
  int areaIndex = GetAreaFromName(area);
  if (areaIndex < 0) {
    if (area.empty()) return fail("has an empty area name");
    areaIndex = AddArea(area);
    if (areaIndex < 0)
      return fail("area '" + std::string(area) + "' does not fit (at most " +
                  std::to_string(kMaxAreas) + " areas)");
  }

  NavPolygon poly;
  poly.area = areaIndex;
  poly.vertices.assign(points.begin(), points.end());
  if (sign < 0) std::reverse(poly.vertices.begin(), poly.vertices.end());
  poly.boundsMin = poly.boundsMax = poly.vertices[0];
  for (const Vec3& v : poly.vertices) {
    poly.boundsMin = {std::min(poly.boundsMin.x, v.x), std::min(poly.boundsMin.y, v.y),
                      std::min(poly.boundsMin.z, v.z)};
    poly.boundsMax = {std::max(poly.boundsMax.x, v.x), std::max(poly.boundsMax.y, v.y),
                      std::max(poly.boundsMax.z, v.z)};
    poly.flat = poly.flat && v.y == poly.vertices[0].y;
  }
  polygons_.push_back(std::move(poly));
  int index = PolygonCount() - 1;
  // Has to follow the push_back, because linking looks the polygon up by index and writes into the
  // stored copy.
  LinkNewPolygon(index);
  return index;
}

int NavMesh::AddRect(float minX, float minZ, float maxX, float maxZ, std::string_view area,
                     float y, std::string* error) {
  if (!(maxX > minX) || !(maxZ > minZ)) {
    if (error) *error = "max must be greater than min on both axes";
    return -1;
  }
  const Vec3 corners[] = {{minX, y, minZ}, {maxX, y, minZ}, {maxX, y, maxZ}, {minX, y, maxZ}};
  return AddPolygon(corners, area, error);
}

void NavMesh::ClearPolygons() { polygons_.clear(); }

void NavMesh::LinkNewPolygon(int index) {
  const float tol = settings_.linkTolerance;
  const float htol = settings_.linkHeightTolerance;
  const NavPolygon& p = polygons_[index];
  // Looks at earlier polygons only; TryLink writes both directions, so each pair is handled once.
  for (int q = 0; q < index; ++q) {
    const NavPolygon& other = polygons_[q];
    // Cheap rejection by bounding boxes, widened by the tolerances so that neighbours with a small
    // gap still reach the edge test.
    if (p.boundsMin.x > other.boundsMax.x + tol || other.boundsMin.x > p.boundsMax.x + tol ||
        p.boundsMin.z > other.boundsMax.z + tol || other.boundsMin.z > p.boundsMax.z + tol ||
        p.boundsMin.y > other.boundsMax.y + htol || other.boundsMin.y > p.boundsMax.y + htol)
      continue;
    for (int i = 0; i < static_cast<int>(p.vertices.size()); ++i)
      for (int j = 0; j < static_cast<int>(other.vertices.size()); ++j) TryLink(index, i, q, j);
  }
}

// Edges a->b of p and c->d of q are shared where they lie on one line, run opposite ways
// (both polygons are counter-clockwise) and overlap; the portal is the overlap.
void NavMesh::TryLink(int pi, int edgeP, int qi, int edgeQ) {
  NavPolygon& p = polygons_[pi];
  NavPolygon& q = polygons_[qi];
  const float tol = settings_.linkTolerance;
  const Vec3 a = p.vertices[edgeP], b = p.vertices[(edgeP + 1) % p.vertices.size()];
  const Vec3 c = q.vertices[edgeQ], d = q.vertices[(edgeQ + 1) % q.vertices.size()];
  const float len = navgeo::DistanceXZ(a, b);
  const Vec3 u = (b - a) / len;
  if (Dot2(u, d - c) >= 0) return;
  if (std::fabs(Cross2(u, c - a)) > tol || std::fabs(Cross2(u, d - a)) > tol) return;
  // Positions of c and d along a->b, measured from a. With len 10, tc 14 and td 4 the overlap runs
  // from 4 to 10, so the portal goes from d to b.
  const float tc = Dot2(u, c - a), td = Dot2(u, d - a);  // td < tc
  const float lo = std::max(0.0f, td), hi = std::min(len, tc);
  // Polygons that meet only at a corner have no overlap to walk through and stay unlinked.
  if (hi - lo <= tol) return;
  // Take the portal ends from the actual vertices so that routes bend exactly at them.
  const Vec3 loPoint = td > tol ? d : a;
  const Vec3 hiPoint = tc < len - tol ? c : b;
  // Heights of both edges must agree at both ends of the overlap.
  auto heightOnP = [&](float t) { return a.y + (b.y - a.y) * (t / len); };
  // Runs backwards from c at tc to d at td; the direction test above ensures tc > td, so the
  // divisor is positive.
  auto heightOnQ = [&](float t) { return c.y + (d.y - c.y) * ((tc - t) / (tc - td)); };
  const float htol = settings_.linkHeightTolerance;
  if (std::fabs(heightOnP(lo) - heightOnQ(lo)) > htol ||
      std::fabs(heightOnP(hi) - heightOnQ(hi)) > htol)
    return;
  // Leaving p through a->b its inside is behind you, so b's end is on the left.
  p.links.push_back({qi, edgeP, hiPoint, loPoint});
  // The same portal seen from q, with left and right swapped.
  q.links.push_back({pi, edgeQ, loPoint, hiPoint});
}

// --- inspection --------------------------------------------------------------------------

const NavPolygon& NavMesh::GetPolygon(int index) const {
  assert(index >= 0 && index < PolygonCount() && "NavMesh::GetPolygon: no such polygon");
  return polygons_[index];
}

bool NavMesh::InMask(int polygon, int areaMask) const {
  return (static_cast<unsigned>(areaMask) >> polygons_[polygon].area) & 1u;
}

bool NavMesh::ContainsXZ(int polygon, Vec3 point) const {
  const auto& v = polygons_[polygon].vertices;
  const float tol = settings_.linkTolerance;
  for (size_t i = 0; i < v.size(); ++i) {
    Vec3 a = v[i], b = v[(i + 1) % v.size()];
    // The cross product is the distance from the edge times its length, so the tolerance is scaled
    // by the length instead of dividing. Points up to tol outside still count as inside.
    if (Cross2(b - a, point - a) < -tol * navgeo::DistanceXZ(a, b)) return false;
  }
  return true;
}

float NavMesh::HeightAt(int polygon, Vec3 point) const {
  const NavPolygon& poly = polygons_[polygon];
  const auto& v = poly.vertices;
  if (poly.flat) return v[0].y;
  // Fan of triangles from vertex 0; interpolate in the one containing the point.
  float bestY = v[0].y, bestOutside = std::numeric_limits<float>::max();
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    Vec3 a = v[0], b = v[i], c = v[i + 1];
    float area = navgeo::TriArea2(a, b, c);
    // Vertices on a straight edge can give a fan triangle without area, which would divide by zero
    // below.
    if (area <= 0) continue;
    float wa = navgeo::TriArea2(b, c, point) / area;
    float wb = navgeo::TriArea2(c, a, point) / area;
    float wc = 1.0f - wa - wb;
    // Measures how far the weights fall below zero. A point just outside the polygon thus takes
    // its height from the triangle it misses least, extended to that point.
    float outside = std::max({0.0f, -wa, -wb, -wc});
    if (outside < bestOutside) {
      bestOutside = outside;
      bestY = a.y * wa + b.y * wb + c.y * wc;
    }
    if (outside == 0) break;
  }
  return bestY;
}

Vec3 NavMesh::ClosestPointOnPolygon(int polygon, Vec3 point) const {
  const NavPolygon& poly = polygons_[polygon];
  const auto& v = poly.vertices;
  // On a flat polygon the nearest point is straight above or below. Sloped ones, and points off to
  // the side, need the 3D search over the triangle fan.
  if (poly.flat && ContainsXZ(polygon, point)) return {point.x, v[0].y, point.z};
  Vec3 best = v[0];
  float bestD2 = std::numeric_limits<float>::max();
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    Vec3 c = navgeo::ClosestPointOnTriangle(point, v[0], v[i], v[i + 1]);
    float d2 = (c - point).SqrMagnitude();
    if (d2 < bestD2) {
      bestD2 = d2;
      best = c;
    }
  }
  return best;
}

// --- queries -----------------------------------------------------------------------------

std::optional<NavMeshHit> NavMesh::SamplePosition(Vec3 point, float maxDistance,
                                                  int areaMask) const {
  // Refuses NaN as well as negative distances.
  if (!(maxDistance >= 0)) return std::nullopt;
  std::optional<NavMeshHit> best;
  // Shrinks with each better hit, so the box test rejects more polygons as the scan goes on.
  float bestDistance = maxDistance;
  for (int i = 0; i < PolygonCount(); ++i) {
    if (!InMask(i, areaMask)) continue;
    const NavPolygon& poly = polygons_[i];
    // Distance to the bounding box is a lower bound of the distance to the polygon.
    Vec3 clamped{std::clamp(point.x, poly.boundsMin.x, poly.boundsMax.x),
                 std::clamp(point.y, poly.boundsMin.y, poly.boundsMax.y),
                 std::clamp(point.z, poly.boundsMin.z, poly.boundsMax.z)};
    if (Vec3::Distance(clamped, point) > bestDistance) continue;
    Vec3 c = ClosestPointOnPolygon(i, point);
    float distance = Vec3::Distance(c, point);
    // A hit at exactly maxDistance counts; on equal distances the polygon with the lower index
    // stays.
    if (distance <= bestDistance && (!best || distance < best->distance)) {
      bestDistance = distance;
      best = NavMeshHit{c, distance, poly.area, i};
    }
  }
  return best;
}

std::optional<NavMeshHit> NavMesh::SnapToMesh(Vec3 point, float maxDistance, int areaMask) const {
  auto hit = SamplePosition(point, maxDistance, areaMask);
  if (hit && ContainsXZ(hit->polygon, point)) {
    Vec3 above{point.x, HeightAt(hit->polygon, point), point.z};
    float distance = Vec3::Distance(above, point);
    // On a slope the vertical point is farther than the nearest one: 2 above a 45 degree slope,
    // the nearest point is about 1.41 away. With maxDistance 1.5 the nearest point is therefore
    // kept.
    if (distance <= maxDistance) {
      hit->position = above;
      hit->distance = distance;
    }
  }
  return hit;
}

NavMeshPath NavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask) const {
  NavPathFinder finder(*this);
  return finder.Find(from, to, areaMask);
}

}  // namespace eng
