#include "engine/media/ModelKit.h"

#include <algorithm>
#include <array>
#include <map>
#include <cassert>
#include <cmath>

namespace eng {

Vec3 ModelMesh::boundsMin() const {
  if (vertices.empty()) return {};
  Vec3 lo = vertices.front().position;
  for (const Vertex& v : vertices)
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
  return lo;
}

Vec3 ModelMesh::boundsMax() const {
  if (vertices.empty()) return {};
  Vec3 hi = vertices.front().position;
  for (const Vertex& v : vertices)
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  return hi;
}

void ModelMesh::Append(const ModelMesh& other, Vec3 offset) {
  assert(vertices.size() + other.vertices.size() <= 65535 && "model mesh too large for 16-bit indices");
  const auto base = static_cast<std::uint16_t>(vertices.size());
  for (Vertex v : other.vertices) {
    v.position = v.position + offset;
    vertices.push_back(v);
  }
  for (std::uint16_t i : other.indices) indices.push_back(static_cast<std::uint16_t>(base + i));
}

namespace modelkit {
namespace {

struct Builder {
  ModelMesh mesh;

  std::uint16_t Add(Vec3 p, Vec2 uv = {}) {
    assert(mesh.vertices.size() < 65535 && "model mesh too large for 16-bit indices");
    mesh.vertices.push_back({p, {}, uv});
    return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
  }
  void Tri(std::uint16_t a, std::uint16_t b, std::uint16_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
  // a-b-c-d in turn; the quad's outside is where (b - a) x (d - a) points.
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // Faces with vertices of their own: shaded flat, a crisp edge all round.
  void FlatTri(Vec3 a, Vec3 b, Vec3 c) { Tri(Add(a), Add(b), Add(c)); }
  void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) { Quad(Add(a), Add(b), Add(c), Add(d)); }
  // A box from `lo` to `hi` with flat faces (twelve triangles).
  void FlatBox(Vec3 lo, Vec3 hi) {
    auto P = [&](int c) { return Vec3{(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z}; };
    FlatQuad(P(1), P(3), P(7), P(5));  // +x
    FlatQuad(P(0), P(4), P(6), P(2));  // -x
    FlatQuad(P(2), P(6), P(7), P(3));  // +y
    FlatQuad(P(0), P(1), P(5), P(4));  // -y
    FlatQuad(P(4), P(5), P(7), P(6));  // +z
    FlatQuad(P(0), P(2), P(3), P(1));  // -z
  }

  // Smooth shading: each vertex gets the area-weighted mean of its triangles' normals, so
  // large flat panels stay flat and the rounded edges carry the turn.
  ModelMesh Finish() {
    std::vector<Vec3> sum(mesh.vertices.size(), Vec3{});
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const std::uint16_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      const Vec3 face = Vec3::Cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                    mesh.vertices[c].position - mesh.vertices[a].position);
      sum[a] = sum[a] + face;
      sum[b] = sum[b] + face;
      sum[c] = sum[c] + face;
    }
    for (size_t i = 0; i < sum.size(); ++i)
      mesh.vertices[i].normal = sum[i].SqrMagnitude() > 0 ? sum[i].Normalized() : Vec3::Up();
    return std::move(mesh);
  }
};

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

ProfileStation SideAt(const std::vector<ProfileStation>& side, float z) {
  if (z <= side.front().z) return side.front();
  if (z >= side.back().z) return side.back();
  for (size_t i = 1; i < side.size(); ++i) {
    if (z > side[i].z) continue;
    const ProfileStation &a = side[i - 1], &b = side[i];
    const float t = (z - a.z) / std::max(1e-6f, b.z - a.z);
    return {z, Lerp(a.bottom, b.bottom, t), Lerp(a.top, b.top, t)};
  }
  return side.back();
}

float PlanAt(const std::vector<PlanStation>& plan, float z) {
  if (z <= plan.front().z) return plan.front().halfWidth;
  if (z >= plan.back().z) return plan.back().halfWidth;
  for (size_t i = 1; i < plan.size(); ++i) {
    if (z > plan[i].z) continue;
    const PlanStation &a = plan[i - 1], &b = plan[i];
    const float t = (z - a.z) / std::max(1e-6f, b.z - a.z);
    return Lerp(a.halfWidth, b.halfWidth, t);
  }
  return plan.back().halfWidth;
}

// A cross section: a rounded rectangle from `bottom` to `top` and `halfWidth` either side,
// corner radius `r`, counter-clockwise seen from +Z starting at the bottom of the right side;
// the sides lean in by `tumble` over the heights `base0` to `base1`, from where the bottom
// corners end: a short section with a coarse bottom corner keeps it facing down and out.
void Section(std::vector<Vec2>& out, float halfWidth, float bottom, float top, float r, float tumble, float base0,
             float base1, int arc) {
  out.clear();
  const float cx = std::max(0.0f, halfWidth - r);
  const float yb = bottom + r, yt = top - r;
  const Vec2 centres[4] = {{cx, yb}, {cx, yt}, {-cx, yt}, {-cx, yb}};
  const float start[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= arc; ++i) {
      const float a = start[c] + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(arc);
      Vec2 p{centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)};
      const float h = base1 > base0 ? std::clamp((p.y - yb) / (base1 - base0), 0.0f, 1.0f) : 0.0f;
      p.x *= 1.0f - tumble * h;
      out.push_back(p);
    }
}

// Turns a closed profile loop (x along the axis, r from it; clockwise with x to the right
// and r up, so the outer edge runs towards +x) about the X axis.
ModelMesh Lathe(const std::vector<Vec2>& loop, int segments) {
  Builder b;
  const int n = static_cast<int>(loop.size());
  for (int s = 0; s < segments; ++s) {
    const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    for (int p = 0; p < n; ++p)
      b.Add({loop[p].x, loop[p].y * std::cos(phi), loop[p].y * std::sin(phi)},
            {static_cast<float>(s) / segments, static_cast<float>(p) / n});
  }
  auto at = [n](int s, int p) { return static_cast<std::uint16_t>(s * n + p); };
  for (int s = 0; s < segments; ++s) {
    const int s1 = (s + 1) % segments;
    for (int p = 0; p < n; ++p) {
      const int p1 = (p + 1) % n;
      b.Quad(at(s, p), at(s1, p), at(s1, p1), at(s, p1));
    }
  }
  return b.Finish();
}

// A clockwise loop (x right, r up) around the rectangle x0..x1, r0..r1 with its top corners
// rounded by `top` and its bottom corners by `bottom`.
std::vector<Vec2> RoundedLoop(float x0, float x1, float r0, float r1, float top, float bottom, int arc) {
  std::vector<Vec2> loop;
  auto corner = [&](Vec2 centre, float radius, float from) {
    if (radius <= 0) {
      loop.push_back({centre.x, centre.y});
      return;
    }
    for (int i = 0; i <= arc; ++i) {
      const float a = from - 0.5f * kPi * static_cast<float>(i) / static_cast<float>(arc);
      loop.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
  };
  corner({x0 + top, r1 - top}, top, kPi);                      // top left, towards +x
  corner({x1 - top, r1 - top}, top, 0.5f * kPi);               // top right, down
  corner({x1 - bottom, r0 + bottom}, bottom, 0.0f);            // bottom right, towards -x
  corner({x0 + bottom, r0 + bottom}, bottom, -0.5f * kPi);     // bottom left, up
  return loop;
}

ModelMesh Rotated(ModelMesh m, const Quat& q) {
  for (auto& v : m.vertices) {
    v.position = q * v.position;
    v.normal = q * v.normal;
  }
  return m;
}

}  // namespace

ModelMesh Loft(const LoftParams& p) {
  assert(p.side.size() >= 2 && !p.plan.empty() && "a loft needs two profile stations and a plan");
  const int arc = std::clamp(p.arcSegments, 1, 8);
  const float z0 = p.side.front().z, z1 = p.side.back().z;
  float minHalf = 1e9f, minHeight = 1e9f;
  for (const auto& s : p.side) minHeight = std::min(minHeight, s.top - s.bottom);
  for (const auto& s : p.plan) minHalf = std::min(minHalf, s.halfWidth);
  const float r = std::clamp(p.bevel, 0.004f, 0.45f * std::min({minHalf * 2, minHeight, z1 - z0}));
  const float tumble = std::clamp(p.tumble, 0.0f, 0.6f);

  // Stations of the straight part: every profile and plan break, no two further apart than
  // the lighting wants (it is worked out per vertex).
  std::vector<float> zs = {z0 + r, z1 - r};
  for (const auto& s : p.side) zs.push_back(s.z);
  for (const auto& s : p.plan) zs.push_back(s.z);
  std::sort(zs.begin(), zs.end());
  std::vector<float> stations;
  for (float z : zs) {
    z = std::clamp(z, z0 + r, z1 - r);
    if (!stations.empty() && z - stations.back() < 0.02f) continue;
    if (!stations.empty()) {
      const float gap = z - stations.back();
      const int parts = static_cast<int>(std::ceil(gap / std::max(0.05f, p.maxGap)));
      const float from = stations.back();
      for (int k = 1; k < parts; ++k) stations.push_back(from + gap * static_cast<float>(k) / parts);
    }
    stations.push_back(z);
  }
  if (stations.size() < 2) stations = {z0 + r, z1 - r};

  struct RingAt {
    float z, halfWidth, bottom, top, radius;
    float base0, base1;  // the heights the lean of the sides is measured over
  };
  std::vector<RingAt> rings;
  auto endRings = [&](float zEnd, float sign, bool reverse) {
    const ProfileStation s = SideAt(p.side, zEnd);
    const float w = PlanAt(p.plan, zEnd);
    std::vector<RingAt> cap;
    // The ends turn in one step more than the sides, except a chamfer, which stays one.
    const int steps = arc == 1 ? 1 : arc + 1;
    for (int i = 1; i <= steps; ++i) {
      const float th = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(steps);
      const float d = r * (1.0f - std::cos(th));
      cap.push_back({zEnd + sign * r * std::sin(th), w - d, s.bottom + d, s.top - d, r - 0.7f * d, s.bottom, s.top});
    }
    if (reverse) std::reverse(cap.begin(), cap.end());
    return cap;
  };
  for (const RingAt& e : endRings(stations.front(), -1.0f, true)) rings.push_back(e);
  for (float z : stations) {
    const ProfileStation s = SideAt(p.side, z);
    rings.push_back({z, PlanAt(p.plan, z), s.bottom, s.top, r, s.bottom, s.top});
  }
  for (const RingAt& e : endRings(stations.back(), 1.0f, false)) rings.push_back(e);

  Builder b;
  std::vector<Vec2> section;
  int n = 0;
  for (size_t i = 0; i < rings.size(); ++i) {
    const RingAt& g = rings[i];
    Section(section, g.halfWidth, g.bottom, g.top, std::min({g.radius, 0.9f * g.halfWidth, 0.45f * (g.top - g.bottom)}),
            tumble, g.base0, g.base1, arc);
    n = static_cast<int>(section.size());
    for (int j = 0; j < n; ++j)
      b.Add({section[j].x, section[j].y, g.z},
            {static_cast<float>(j) / n, static_cast<float>(i) / static_cast<float>(rings.size() - 1)});
  }
  auto at = [n](size_t ring, int j) { return static_cast<std::uint16_t>(ring * n + (j % n)); };
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (int j = 0; j < n; ++j) b.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  // Both ends closed across the last ring, rung by rung from its right side to its left,
  // taking the shorter diagonal each time: no slivers even on a thin blade.
  auto cap = [&](size_t ring, bool front) {
    int lo = arc, hi = arc + 1;  // the right side's lower and upper ends
    auto p = [&](int j) { return b.mesh.vertices[at(ring, (j + n) % n)].position; };
    for (int k = 0; k < n - 2; ++k) {
      const bool raise = (p(hi + 1) - p(lo)).SqrMagnitude() <= (p(lo - 1) - p(hi)).SqrMagnitude();
      std::uint16_t t0, t1, t2;  // counter-clockwise seen from +Z
      if (raise) {
        t0 = at(ring, (lo + n) % n), t1 = at(ring, hi), t2 = at(ring, hi + 1);
        ++hi;
      } else {
        t0 = at(ring, (lo - 1 + n) % n), t1 = at(ring, (lo + n) % n), t2 = at(ring, hi);
        --lo;
      }
      if (front) b.Tri(t0, t1, t2);
      else b.Tri(t0, t2, t1);
    }
  };
  cap(0, false);
  cap(rings.size() - 1, true);
  return b.Finish();
}

ModelMesh RoundedBox(Vec3 size, float bevel, int arcSegments) {
  LoftParams p;
  p.side = {{-0.5f * size.z, -0.5f * size.y, 0.5f * size.y}, {0.5f * size.z, -0.5f * size.y, 0.5f * size.y}};
  p.plan = {{0.0f, 0.5f * size.x}};
  p.bevel = bevel;
  p.arcSegments = arcSegments;
  p.maxGap = 1e6f;  // flat faces: a wall 200 m long is still two triangles a side
  return Loft(p);
}

ModelMesh Ring(float outer, float inner, float width, float shoulder, int segments) {
  const float x0 = -0.5f * width, x1 = 0.5f * width;
  const float top = std::clamp(shoulder, 0.0f, 0.49f * std::min(width, outer - inner));
  return Lathe(RoundedLoop(x0, x1, inner, outer, top, 0.0f, 2), std::clamp(segments, 6, 64));
}

ModelMesh Rim(float radius, float width, int spokes, int segments) {
  segments = std::clamp(segments, 6, 64);
  // The disc, its rim edge rounded: thin behind spokes, a full dish without them.
  const float disc = spokes > 0 ? 0.35f * width : width;
  const float hole = 0.1f * radius;
  ModelMesh rim = Lathe(RoundedLoop(-0.5f * disc, 0.5f * disc, hole, radius, 0.3f * disc, 0.0f, 1), segments);
  if (spokes > 0) {
    // Spokes standing out of both faces, from the centre to the edge: plain bars, each
    // twelve triangles (they are small on screen).
    const float length = radius - hole;
    const float mid = hole + 0.5f * length;
    const float hx = 0.5f * width, hy = 0.48f * length, hz = std::max(0.01f, 0.3f * kPi * radius / spokes);
    for (int k = 0; k < spokes; ++k) {
      Builder bar;
      for (int c = 0; c < 8; ++c)
        bar.Add({(c & 1) ? hx : -hx, mid + ((c & 2) ? hy : -hy), (c & 4) ? hz : -hz});
      // Faces as corner quads, each wound so (b - a) x (d - a) points out.
      bar.Quad(1, 3, 7, 5);  // +x
      bar.Quad(0, 4, 6, 2);  // -x
      bar.Quad(2, 6, 7, 3);  // +y
      bar.Quad(0, 1, 5, 4);  // -y
      bar.Quad(4, 5, 7, 6);  // +z
      bar.Quad(0, 2, 3, 1);  // -z
      const float deg = 360.0f * static_cast<float>(k) / static_cast<float>(spokes);
      rim.Append(Rotated(bar.Finish(), Quat::Euler(deg, 0, 0)));
    }
  }
  return rim;
}

ModelMesh Turned(const std::vector<Vec2>& profile, int segments) {
  assert(profile.size() >= 2 && "a turned solid needs two stations");
  segments = std::clamp(segments, 3, 64);
  const int n = static_cast<int>(profile.size());
  Builder b;
  auto ring = [&](Vec2 st) {
    const auto first = static_cast<std::uint16_t>(b.mesh.vertices.size());
    for (int s = 0; s < segments; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      b.Add({st.y * std::cos(phi), st.x, st.y * std::sin(phi)}, {static_cast<float>(s) / segments, st.x});
    }
    return first;
  };
  auto at = [&](std::uint16_t first, int s) { return static_cast<std::uint16_t>(first + (s % segments)); };
  // Each station with a radius gets a ring; where the profile turns by more than about 50
  // degrees it gets two (one for the part below, one above) so the edge stays sharp.
  std::vector<std::uint16_t> below(n, 0), above(n, 0);
  auto dir = [&](int i) {
    const Vec2 d = profile[i + 1] - profile[i];
    return d / std::max(1e-6f, d.Magnitude());
  };
  for (int i = 0; i < n; ++i) {
    if (profile[i].y <= 0) continue;
    below[i] = above[i] = ring(profile[i]);
    if (i > 0 && i + 1 < n && dir(i - 1).x * dir(i).x + dir(i - 1).y * dir(i).y < 0.64f) above[i] = ring(profile[i]);
  }
  for (int i = 0; i + 1 < n; ++i) {
    const bool lo = profile[i].y > 0, hi = profile[i + 1].y > 0;
    if (!lo && !hi) continue;
    // A pointed end: one apex shared by the fan.
    const std::uint16_t apex = lo && hi ? 0 : b.Add({0, lo ? profile[i + 1].x : profile[i].x, 0});
    for (int s = 0; s < segments; ++s) {
      if (lo && hi) b.Quad(at(above[i], s), at(below[i + 1], s), at(below[i + 1], s + 1), at(above[i], s + 1));
      else if (hi) b.Tri(apex, at(below[i + 1], s), at(below[i + 1], s + 1));
      else b.Tri(apex, at(above[i], s + 1), at(above[i], s));
    }
  }
  // Flat ends: a ring of their own and a centre.
  auto disc = [&](int i, bool top) {
    const std::uint16_t edge = ring(profile[i]);
    const std::uint16_t centre = b.Add({0, profile[i].x, 0});
    for (int s = 0; s < segments; ++s) {
      if (top) b.Tri(centre, at(edge, s + 1), at(edge, s));
      else b.Tri(centre, at(edge, s), at(edge, s + 1));
    }
  };
  if (profile.front().y > 0) disc(0, false);
  if (profile.back().y > 0) disc(n - 1, true);
  return b.Finish();
}

ModelMesh Roof(Vec3 size, float ridge) {
  const float w = 0.5f * size.x, l = 0.5f * size.z, h = size.y;
  const float rl = std::clamp(ridge, 0.0f, 1.0f) * l;
  const Vec3 A{-w, 0, -l}, B{w, 0, -l}, C{w, 0, l}, D{-w, 0, l}, R0{0, h, -rl}, R1{0, h, rl};
  Builder b;
  if (rl > 1e-4f) {
    b.FlatQuad(B, R0, R1, C);
    b.FlatQuad(D, R1, R0, A);
  } else {
    b.FlatTri(B, R0, C);
    b.FlatTri(D, R0, A);
  }
  b.FlatTri(C, R1, D);
  b.FlatTri(A, R0, B);
  b.FlatQuad(A, B, C, D);
  return b.Finish();
}

namespace {

// A ball once-subdivided from an icosahedron (80 faces), pushed in and out by a smooth bump
// of its direction.
void LumpyBall(Builder& b, Vec3 centre, Vec3 radii, float bump, float seed) {
  const float t = 0.5f * (1.0f + std::sqrt(5.0f));
  std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (Vec3& p : v) p = p.Normalized();
  std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                           {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                           {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                           {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  std::map<std::pair<int, int>, int> middle;
  auto mid = [&](int a, int c) {
    auto key = std::minmax(a, c);
    auto it = middle.find(key);
    if (it != middle.end()) return it->second;
    v.push_back((v[a] + v[c]).Normalized());
    middle.emplace(key, static_cast<int>(v.size() - 1));
    return static_cast<int>(v.size() - 1);
  };
  std::vector<std::array<int, 3>> fine;
  for (const auto& f : faces) {
    const int a = mid(f[0], f[1]), c = mid(f[1], f[2]), d = mid(f[2], f[0]);
    fine.insert(fine.end(), {{f[0], a, d}, {f[1], c, a}, {f[2], d, c}, {a, c, d}});
  }
  const auto base = static_cast<std::uint16_t>(b.mesh.vertices.size());
  for (const Vec3& d : v) {
    const float k = 1.0f + bump * std::sin(2.7f * d.x + seed) * std::sin(3.1f * d.y + 1.7f * seed) *
                               std::sin(2.3f * d.z + 0.6f * seed);
    b.Add({centre.x + radii.x * k * d.x, centre.y + radii.y * k * d.y, centre.z + radii.z * k * d.z});
  }
  for (const auto& f : fine)
    b.Tri(static_cast<std::uint16_t>(base + f[0]), static_cast<std::uint16_t>(base + f[1]),
          static_cast<std::uint16_t>(base + f[2]));
}

}  // namespace

ModelMesh Foliage(Vec3 size, int lumps, int seed) {
  lumps = std::clamp(lumps, 1, 6);
  Builder b;
  const float s = static_cast<float>(seed);
  // One ball in the middle, the others round it a little lower, each leaning its own way.
  LumpyBall(b, {0, 0, 0}, {1, 1, 1}, 0.12f, s);
  for (int k = 1; k < lumps; ++k) {
    const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(lumps - 1) + 0.9f * s;
    const float y = (k % 2 ? -0.25f : 0.1f);
    LumpyBall(b, {0.62f * std::cos(a), y, 0.62f * std::sin(a)}, {0.68f, 0.62f, 0.68f}, 0.15f, s + 1.3f * k);
  }
  // Fitted to the box: positions stretched per axis, normals by the inverse.
  ModelMesh m = b.Finish();
  const Vec3 lo = m.boundsMin(), hi = m.boundsMax();
  const Vec3 k{size.x / (hi.x - lo.x), size.y / (hi.y - lo.y), size.z / (hi.z - lo.z)};
  const Vec3 c = 0.5f * (lo + hi);
  for (auto& vx : m.vertices) {
    const Vec3 p = vx.position - c;
    vx.position = {p.x * k.x, p.y * k.y, p.z * k.z};
    vx.normal = Vec3{vx.normal.x / k.x, vx.normal.y / k.y, vx.normal.z / k.z}.Normalized();
  }
  return m;
}

namespace {

// Calls `pane(centre along the wall, bottom, width, height)` for each window of one wall
// `length` long, and `door` for the door when the wall has one.
template <class Pane>
void LayWall(const FacadeParams& p, float length, bool door, Pane&& pane) {
  const int bays = static_cast<int>(std::floor(length / std::max(0.5f, p.bay.x)));
  const int floors = static_cast<int>(std::floor((p.size.y - 0.4f) / std::max(1.0f, p.bay.y)));
  if (bays < 1 || floors < 1 || p.pane.x > 0.9f * p.bay.x || p.pane.y > 0.9f * p.bay.y) return;
  const float start = -0.5f * static_cast<float>(bays - 1) * p.bay.x;
  const int doorBay = bays / 2;
  for (int f = 0; f < floors; ++f)
    for (int i = 0; i < bays; ++i) {
      const float x = start + static_cast<float>(i) * p.bay.x;
      if (f == 0 && door && i == doorBay) {
        pane(x, 0.0f, std::min(1.4f, 0.8f * p.bay.x), std::min(2.3f, p.bay.y - 0.4f));
        continue;
      }
      // The ground floor's windows are taller: shop and hall windows.
      const float h = f == 0 ? std::min(p.pane.y * 1.3f, p.bay.y - 0.5f) : p.pane.y;
      pane(x, static_cast<float>(f) * p.bay.y + 0.5f * (p.bay.y - h), p.pane.x, h);
    }
}

}  // namespace

int FacadePaneCount(const FacadeParams& p) {
  int count = 0;
  auto one = [&](float, float, float, float) { ++count; };
  LayWall(p, p.size.x, p.door, one);
  LayWall(p, p.size.x, false, one);
  LayWall(p, p.size.z, false, one);
  LayWall(p, p.size.z, false, one);
  return count;
}

ModelMesh Facade(const FacadeParams& p) {
  Builder b;
  const float hx = 0.5f * p.size.x, hy = 0.5f * p.size.y, hz = 0.5f * p.size.z;
  const float out = std::max(0.005f, p.proud);
  // The +Z and -Z walls run along X, the +X and -X walls along Z; each pane one quad.
  LayWall(p, p.size.x, p.door, [&](float x, float y0, float w, float h) {
    const float x0 = x - 0.5f * w, x1 = x + 0.5f * w, y1 = y0 + h - hy, z = hz + out;
    b.FlatQuad({x0, y0 - hy, z}, {x1, y0 - hy, z}, {x1, y1, z}, {x0, y1, z});
  });
  LayWall(p, p.size.x, false, [&](float x, float y0, float w, float h) {
    const float x0 = x - 0.5f * w, x1 = x + 0.5f * w, y1 = y0 + h - hy, z = -hz - out;
    b.FlatQuad({x1, y0 - hy, z}, {x0, y0 - hy, z}, {x0, y1, z}, {x1, y1, z});
  });
  LayWall(p, p.size.z, false, [&](float z, float y0, float w, float h) {
    const float z0 = z - 0.5f * w, z1 = z + 0.5f * w, y1 = y0 + h - hy, x = hx + out;
    b.FlatQuad({x, y0 - hy, z1}, {x, y0 - hy, z0}, {x, y1, z0}, {x, y1, z1});
  });
  LayWall(p, p.size.z, false, [&](float z, float y0, float w, float h) {
    const float z0 = z - 0.5f * w, z1 = z + 0.5f * w, y1 = y0 + h - hy, x = -hx - out;
    b.FlatQuad({x, y0 - hy, z0}, {x, y0 - hy, z1}, {x, y1, z1}, {x, y1, z0});
  });
  return b.Finish();
}

}  // namespace modelkit
}  // namespace eng
