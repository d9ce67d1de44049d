#include "engine/nav/NavGeometry.h"

namespace eng::navgeo {

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.SqrMagnitude();
  if (len2 <= 0) return a;
  float t = Vec3::Dot(p - a, ab) / len2;
  if (t <= 0) return a;
  if (t >= 1) return b;
  return a + ab * t;
}

// Voronoi-region walk: find which vertex, edge or the face of the triangle is nearest to p.
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Vec3::Dot(ab, ap), d2 = Vec3::Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;

  Vec3 bp = p - b;
  float d3 = Vec3::Dot(ab, bp), d4 = Vec3::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;

  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));

  Vec3 cp = p - c;
  float d5 = Vec3::Dot(ab, cp), d6 = Vec3::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;

  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));

  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));

  float sum = va + vb + vc;
  if (sum <= 0) return ClosestPointOnSegment(p, a, b);  // degenerate triangle
  float v = vb / sum, w = vc / sum;
  return a + ab * v + ac * w;
}

Vec3 BestCrossingPoint(Vec3 from, Vec3 to, Vec3 a, Vec3 b) {
  Vec3 d = b - a;
  float len2 = Dot2(d, d);
  if (len2 <= 0) return a;
  float sFrom = Cross2(d, from - a);
  float sTo = Cross2(d, to - a);
  Vec3 target = to;
  if ((sFrom > 0 && sTo > 0) || (sFrom < 0 && sTo < 0)) {
    // Both on one side: the shortest way touching the line goes to the mirror image.
    Vec3 proj = a + d * (Dot2(to - a, d) / len2);
    target = {2 * proj.x - to.x, to.y, 2 * proj.z - to.z};
    sTo = -sTo;
  }
  float t;
  if (sFrom == sTo) {
    t = Dot2(from - a, d) / len2;  // both on the line (or a zero-length leg)
  } else {
    float k = sFrom / (sFrom - sTo);
    Vec3 x = from + (target - from) * k;
    t = Dot2(x - a, d) / len2;
  }
  if (t <= 0) return a;
  if (t >= 1) return b;
  return a + d * t;
}

}  // namespace eng::navgeo
