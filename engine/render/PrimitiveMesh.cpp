#include "engine/render/PrimitiveMesh.h"

#include <cassert>

namespace eng {
namespace {

constexpr int kSegments = 32;      // around the Y axis
constexpr int kHemisphereRings = 8;

struct Builder {
  PrimitiveMesh mesh;

  std::uint16_t Add(Vec3 p, Vec3 n, Vec2 uv) {
    assert(mesh.vertices.size() < 65535 && "primitive mesh too large for 16-bit indices");
    mesh.vertices.push_back({p, n, uv});
    return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
  }

  // Adds a triangle wound so that its geometric normal agrees with the vertex normals;
  // degenerate triangles (at the poles) are dropped.
  void Tri(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const auto& va = mesh.vertices[a];
    const auto& vb = mesh.vertices[b];
    const auto& vc = mesh.vertices[c];
    Vec3 face = Vec3::Cross(vb.position - va.position, vc.position - va.position);
    if (face.SqrMagnitude() < 1e-12f) return;
    Vec3 n = va.normal + vb.normal + vc.normal;
    if (Vec3::Dot(face, n) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }

  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }

  // A flat face with normal n, spanned by half axes u and v around centre c.
  void Face(Vec3 c, Vec3 n, Vec3 u, Vec3 v) {
    auto p0 = Add(c - u - v, n, {0, 0});
    auto p1 = Add(c + u - v, n, {1, 0});
    auto p2 = Add(c + u + v, n, {1, 1});
    auto p3 = Add(c - u + v, n, {0, 1});
    Quad(p0, p1, p2, p3);
  }

  struct ProfilePoint {
    float radius, y;    // position in the XY half plane
    float nr, ny;       // normal in the same half plane
    float v;            // texture v
  };

  // Sweeps a profile around the Y axis; consecutive profile points form a band.
  void Lathe(const std::vector<ProfilePoint>& profile) {
    std::vector<std::uint16_t> prev, cur;
    for (size_t i = 0; i < profile.size(); ++i) {
      const auto& pp = profile[i];
      cur.clear();
      for (int s = 0; s <= kSegments; ++s) {
        float phi = 2.0f * kPi * static_cast<float>(s) / kSegments;
        float c = std::cos(phi), sn = std::sin(phi);
        cur.push_back(Add({pp.radius * c, pp.y, pp.radius * sn},
                          Vec3{pp.nr * c, pp.ny, pp.nr * sn}.Normalized(),
                          {static_cast<float>(s) / kSegments, pp.v}));
      }
      if (i > 0) {
        for (int s = 0; s < kSegments; ++s) Quad(prev[s], prev[s + 1], cur[s + 1], cur[s]);
      }
      prev = cur;
    }
  }
};

// Profile of a half sphere of radius r centred at height cy, from its pole to its
// equator (bottom: from -r up to cy; top: from cy up to +r).
void Hemisphere(std::vector<Builder::ProfilePoint>& out, float r, float cy, bool bottom,
                float v0, float v1) {
  for (int i = 0; i <= kHemisphereRings; ++i) {
    float t = static_cast<float>(i) / kHemisphereRings;
    // Angle above the equator: bottom runs -90..0, top runs 0..90 degrees.
    float a = bottom ? (-0.5f * kPi + t * 0.5f * kPi) : (t * 0.5f * kPi);
    float nr = std::cos(a), ny = std::sin(a);
    out.push_back({r * nr, cy + r * ny, nr, ny, v0 + (v1 - v0) * t});
  }
}

}  // namespace

Vec3 PrimitiveMesh::HalfExtents(DrawPrimitive kind) {
  switch (kind) {
    case DrawPrimitive::Cube: return {0.5f, 0.5f, 0.5f};
    case DrawPrimitive::Sphere: return {0.5f, 0.5f, 0.5f};
    case DrawPrimitive::Cylinder: return {0.5f, 1.0f, 0.5f};
    case DrawPrimitive::Capsule: return {0.5f, 1.0f, 0.5f};
    case DrawPrimitive::Plane: return {5.0f, 0.0f, 5.0f};
    case DrawPrimitive::Quad: return {0.5f, 0.5f, 0.0f};
  }
  return {};
}

PrimitiveMesh PrimitiveMesh::Build(DrawPrimitive kind) {
  Builder b;
  switch (kind) {
    case DrawPrimitive::Cube: {
      // Each face as the usual engines lay it out: the sides upright (V up, U to the
      // right seen from outside), the top with U along X and V along Z, so a road's
      // texture scaled along its length runs along the road.
      const Vec3 x = Vec3::Right() * 0.5f, y = Vec3::Up() * 0.5f, z = Vec3::Forward() * 0.5f;
      const Vec3 faces[6][3] = {{x, z, y}, {-x, -z, y}, {z, -x, y}, {-z, x, y}, {y, x, z}, {-y, x, -z}};
      for (const auto& f : faces) b.Face(f[0], f[0].Normalized(), f[1], f[2]);
      break;
    }
    case DrawPrimitive::Sphere: {
      std::vector<Builder::ProfilePoint> profile;
      for (int i = 0; i <= 2 * kHemisphereRings; ++i) {
        float t = static_cast<float>(i) / (2 * kHemisphereRings);
        float a = -0.5f * kPi + t * kPi;
        float nr = std::cos(a), ny = std::sin(a);
        profile.push_back({0.5f * nr, 0.5f * ny, nr, ny, t});
      }
      b.Lathe(profile);
      break;
    }
    case DrawPrimitive::Cylinder: {
      const float r = 0.5f, h = 1.0f;
      b.Lathe({{0, -h, 0, -1, 0}, {r, -h, 0, -1, 0.25f}});  // bottom cap
      b.Lathe({{r, -h, 1, 0, 0.25f}, {r, h, 1, 0, 0.75f}});  // side
      b.Lathe({{r, h, 0, 1, 0.75f}, {0, h, 0, 1, 1}});       // top cap
      break;
    }
    case DrawPrimitive::Capsule: {
      std::vector<Builder::ProfilePoint> profile;
      Hemisphere(profile, 0.5f, -0.5f, true, 0.0f, 0.25f);
      Hemisphere(profile, 0.5f, 0.5f, false, 0.75f, 1.0f);
      b.Lathe(profile);
      break;
    }
    case DrawPrimitive::Plane: {
      constexpr int kCells = 10;
      for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) {
          float u = static_cast<float>(x) / kCells, v = static_cast<float>(z) / kCells;
          b.Add({-5.0f + 10.0f * u, 0, -5.0f + 10.0f * v}, Vec3::Up(), {u, v});
        }
      for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
          auto i = static_cast<std::uint16_t>(z * (kCells + 1) + x);
          b.Quad(i, static_cast<std::uint16_t>(i + 1),
                 static_cast<std::uint16_t>(i + kCells + 2),
                 static_cast<std::uint16_t>(i + kCells + 1));
        }
      break;
    }
    case DrawPrimitive::Quad:
      b.Face({0, 0, 0}, Vec3::Back(), Vec3::Right() * 0.5f, Vec3::Up() * 0.5f);
      break;
  }
  return std::move(b.mesh);
}

}  // namespace eng
