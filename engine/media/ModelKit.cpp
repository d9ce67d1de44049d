#include "engine/media/ModelKit.h"

#include <algorithm>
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
      const int parts = static_cast<int>(std::ceil(gap / 0.6f));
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

}  // namespace modelkit
}  // namespace eng
