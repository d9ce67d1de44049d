// Geometry helpers of the navigation code: X/Z orientation tests and closest points.
#pragma once

#include "engine/core/Math.h"

namespace eng::navgeo {

/// Cross product in the ground plane; > 0 when `b` turns counter-clockwise (left) from `a`.
inline float Cross2(Vec3 a, Vec3 b) { return a.x * b.z - a.z * b.x; }
inline float Dot2(Vec3 a, Vec3 b) { return a.x * b.x + a.z * b.z; }
/// Twice the signed area of triangle a-b-c in X/Z; > 0 when `c` lies left of a->b.
inline float TriArea2(Vec3 a, Vec3 b, Vec3 c) { return Cross2(b - a, c - a); }
inline float DistanceXZ(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
inline bool SameXZ(Vec3 a, Vec3 b) { return a.x == b.x && a.z == b.z; }

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);

/// The point X on segment a-b that makes |from-X| + |X-to| (in X/Z) smallest; its height is
/// interpolated along the segment.
Vec3 BestCrossingPoint(Vec3 from, Vec3 to, Vec3 a, Vec3 b);

}  // namespace eng::navgeo
