// The modelling kit's meshes are solids the renderer can trust: closed, wound outwards,
// without slivers, smooth normals that agree with their faces, inside the outline the
// numbers give; bad numbers are refused where a scene file gives them.
#include "MediaFixture.h"

#include <cmath>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/media/MeshRenderer.h"
#include "engine/media/ModelKit.h"
#include "engine/media/ModelShape.h"

namespace eng::test {
namespace {

struct Solid {
  const char* name;
  ModelShape shape;
  Vec3 lo, hi;        // the outline the numbers give
  bool fills = true;  // whether the shape reaches it on every axis
  bool solid = true;  // closed; else a skin of faces that each look away from the middle
};

ModelShape Turned(std::vector<Vec2> profile, int segments) {
  ModelShape s;
  s.kind = ModelKind::Turned;
  s.profile = std::move(profile);
  s.segments = segments;
  return s;
}

ModelShape Sized(ModelKind kind, Vec3 size) {
  ModelShape s;
  s.kind = kind;
  s.size = size;
  return s;
}

ModelShape Loft(std::vector<Vec3> side, std::vector<Vec2> plan, float bevel, float tumble) {
  ModelShape s;
  s.kind = ModelKind::Loft;
  s.side = std::move(side);
  s.plan = std::move(plan);
  s.bevel = bevel;
  s.tumble = tumble;
  return s;
}

std::vector<Solid> Solids() {
  std::vector<Solid> out;
  // A car body: low nose, high tail, narrowing to both ends; and a cabin leaning in.
  out.push_back({"body", Loft({{-2, 0.25f, 0.95f}, {-1.2f, 0.2f, 1.0f}, {1.3f, 0.2f, 0.85f}, {2, 0.3f, 0.6f}},
                              {{-2, 0.8f}, {-1.5f, 0.88f}, {1.4f, 0.88f}, {2, 0.7f}}, 0.08f, 0.0f),
                 {-0.88f, 0.2f, -2}, {0.88f, 1.0f, 2}});
  out.push_back({"cabin", Loft({{-1.1f, 0.9f, 1.2f}, {-0.7f, 0.9f, 1.45f}, {0.3f, 0.9f, 1.45f}, {1.0f, 0.9f, 1.0f}},
                               {{0, 0.75f}}, 0.06f, 0.2f),
                 {-0.75f, 0.9f, -1.1f}, {0.75f, 1.45f, 1.0f}});
  // A thin sliver of a loft (a spoiler blade): the bevel is cut to fit.
  out.push_back({"blade", Loft({{-0.2f, 0, 0.03f}, {0.2f, 0, 0.03f}}, {{0, 0.9f}}, 0.2f, 0),
                 {-0.9f, 0, -0.2f}, {0.9f, 0.03f, 0.2f}});
  ModelShape box;
  box.kind = ModelKind::Box;
  box.size = {0.4f, 0.12f, 0.06f};
  box.bevel = 0.02f;
  out.push_back({"lamp", box, {-0.2f, -0.06f, -0.03f}, {0.2f, 0.06f, 0.03f}});
  // The same with its edges chamfered (one point per edge), and a cabin of few arcs.
  box.arcs = 1;
  out.push_back({"chamfered lamp", box, {-0.2f, -0.06f, -0.03f}, {0.2f, 0.06f, 0.03f}});
  ModelShape plainCabin = out[1].shape;
  plainCabin.arcs = 1;
  out.push_back({"plain cabin", plainCabin, out[1].lo, out[1].hi});
  ModelShape tyre;
  tyre.kind = ModelKind::Ring;
  tyre.radius = 0.36f;
  tyre.inner = 0.22f;
  tyre.width = 0.26f;
  tyre.bevel = 0.07f;
  out.push_back({"tyre", tyre, {-0.13f, -0.36f, -0.36f}, {0.13f, 0.36f, 0.36f}});
  ModelShape hub = tyre;
  hub.radius = 0.06f;
  hub.inner = 0.01f;
  hub.width = 0.3f;
  hub.bevel = 0.02f;
  hub.segments = 8;
  out.push_back({"hub", hub, {-0.15f, -0.06f, -0.06f}, {0.15f, 0.06f, 0.06f}});
  ModelShape rim;
  rim.kind = ModelKind::Rim;
  rim.radius = 0.23f;
  rim.width = 0.2f;
  rim.spokes = 5;
  out.push_back({"spoked rim", rim, {-0.1f, -0.23f, -0.23f}, {0.1f, 0.23f, 0.23f}});
  rim.spokes = 0;
  out.push_back({"disc rim", rim, {-0.1f, -0.23f, -0.23f}, {0.1f, 0.23f, 0.23f}});
  // Turned about Y: a post with flat ends, a cone to a point, a fir's tiers (sharp steps
  // in and out), a limb pointed at neither end.
  out.push_back({"post", Turned({{0, 0.08f}, {1.1f, 0.07f}}, 8), {-0.08f, 0, -0.08f}, {0.08f, 1.1f, 0.08f}});
  out.push_back({"cone", Turned({{0, 0.3f}, {0.8f, 0}}, 12), {-0.3f, 0, -0.3f}, {0.3f, 0.8f, 0.3f}});
  out.push_back({"fir", Turned({{0, 0}, {0, 1.6f}, {1.4f, 0.5f}, {1.4f, 1.2f}, {2.6f, 0.4f}, {2.6f, 0.8f}, {3.6f, 0}}, 9),
                 {-1.6f, 0, -1.6f}, {1.6f, 3.6f, 1.6f}});
  out.push_back({"limb", Turned({{-0.9f, 0.06f}, {-0.85f, 0.08f}, {-0.5f, 0.06f}, {-0.4f, 0.09f}, {0, 0.13f}}, 8),
                 {-0.13f, -0.9f, -0.13f}, {0.13f, 0, 0.13f}});
  // Roofs: gabled, hipped, a pyramid.
  ModelShape roof = Sized(ModelKind::Roof, {8.6f, 2.4f, 10.6f});
  out.push_back({"gabled roof", roof, {-4.3f, 0, -5.3f}, {4.3f, 2.4f, 5.3f}});
  roof.ridge = 0.4f;
  out.push_back({"hipped roof", roof, {-4.3f, 0, -5.3f}, {4.3f, 2.4f, 5.3f}});
  roof.ridge = 0;
  out.push_back({"pyramid roof", roof, {-4.3f, 0, -5.3f}, {4.3f, 2.4f, 5.3f}});
  // Foliage: a ball and a clump of five.
  ModelShape crown = Sized(ModelKind::Foliage, {3, 2.6f, 3});
  crown.lumps = 1;
  out.push_back({"one ball", crown, {-1.5f, -1.3f, -1.5f}, {1.5f, 1.3f, 1.5f}});
  crown.lumps = 5;
  crown.seed = 3;
  out.push_back({"clump", crown, {-1.5f, -1.3f, -1.5f}, {1.5f, 1.3f, 1.5f}});
  // A box and a facade fitted to a scale of 12 x 9 x 16: laid out in metres, drawn in the
  // unit box the scale stretches; the panes stand proud of the walls by 5 cm.
  ModelShape walls = Sized(ModelKind::Box, {1, 1, 1});
  walls.bevel = 0.1f;
  walls.fit = {12, 9, 16};
  out.push_back({"fitted box", walls, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
  ModelShape facade = walls;
  facade.kind = ModelKind::Facade;
  out.push_back({"fitted facade", facade, {-0.5f - 0.05f / 12, -0.5f, -0.5f - 0.05f / 16},
                 {0.5f + 0.05f / 12, 0.5f, 0.5f + 0.05f / 16}, false, false});
  return out;
}

TEST(ModelKitTest, EveryShapeIsAClosedOutwardSolidWithinItsOutline) {
  for (const Solid& s : Solids()) {
    SCOPED_TRACE(s.name);
    ASSERT_EQ(s.shape.Problem(), "");
    const ModelMesh m = s.shape.Build();
    ASSERT_GT(m.triangleCount(), 0);
    EXPECT_LE(m.triangleCount(), s.shape.kind == ModelKind::Facade ? 3000 : 1200)
        << "a part should leave room for the rest of its model";

    // Closed and consistently wound: every directed edge once, and its reverse once. Corners
    // are where positions meet (a flat face has vertices of its own).
    std::map<std::tuple<float, float, float>, int> welded;
    std::vector<int> corner(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      const Vec3 p = m.vertices[i].position;
      auto q = [](float v) { return std::round(v * 1e5f) / 1e5f; };
      corner[i] = welded.emplace(std::make_tuple(q(p.x), q(p.y), q(p.z)), static_cast<int>(welded.size())).first->second;
    }
    std::map<std::pair<int, int>, int> edges;
    float volume = 0;
    int slivers = 0, disagreeing = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const int t[3] = {m.indices[i], m.indices[i + 1], m.indices[i + 2]};
      for (int k = 0; k < 3; ++k) ++edges[{corner[t[k]], corner[t[(k + 1) % 3]]}];
      const Vec3 a = m.vertices[t[0]].position, b = m.vertices[t[1]].position, c = m.vertices[t[2]].position;
      const Vec3 face = Vec3::Cross(b - a, c - a);
      volume += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0f;
      // A sliver: no area, or an angle so thin the rasteriser shades it as a line (as drawn:
      // a fitted shape under the scale it is fitted to).
      const Vec3 k = s.shape.fit == Vec3{} ? Vec3{1, 1, 1} : s.shape.fit;
      auto drawn = [k](Vec3 v) { return Vec3{v.x * k.x, v.y * k.y, v.z * k.z}; };
      const Vec3 da = drawn(a), db = drawn(b), dc = drawn(c);
      const float longest = std::max({(db - da).SqrMagnitude(), (dc - db).SqrMagnitude(), (da - dc).SqrMagnitude()});
      const float area = Vec3::Cross(db - da, dc - da).Magnitude();
      if (area < 1e-12f || area < 1e-3f * longest) ++slivers;
      for (int k : t)
        if (Vec3::Dot(m.vertices[k].normal, face) <= 0) ++disagreeing;
    }
    int open = 0, doubled = 0;
    for (const auto& [edge, count] : edges) {
      if (count > 1) ++doubled;
      auto back = edges.find({edge.second, edge.first});
      if (back == edges.end() || back->second != count) ++open;
    }
    if (s.solid) {
      EXPECT_EQ(open, 0) << "edges without a neighbour turned the other way";
    } else {
      int inward = 0;
      for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        if (Vec3::Dot(Vec3::Cross(b - a, c - a), a + b + c) <= 0) ++inward;
      }
      EXPECT_EQ(inward, 0) << "faces turned towards the middle";
    }
    EXPECT_EQ(doubled, 0) << "edges shared by more than two triangles";
    EXPECT_EQ(slivers, 0);
    EXPECT_EQ(disagreeing, 0) << "vertex normals facing away from their triangles";
    EXPECT_GT(volume, 0) << "wound inwards";
    for (const auto& v : m.vertices) EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-3f);

    const Vec3 lo = m.boundsMin(), hi = m.boundsMax();
    constexpr float kSlack = 1e-4f;
    EXPECT_GE(lo.x, s.lo.x - kSlack);
    EXPECT_GE(lo.y, s.lo.y - kSlack);
    EXPECT_GE(lo.z, s.lo.z - kSlack);
    EXPECT_LE(hi.x, s.hi.x + kSlack);
    EXPECT_LE(hi.y, s.hi.y + kSlack);
    EXPECT_LE(hi.z, s.hi.z + kSlack);
    // ... and fills it: a rounded edge takes a little, not the shape.
    if (!s.fills) continue;
    const Vec3 want = s.hi - s.lo, got = hi - lo;
    EXPECT_GT(got.x, 0.9f * want.x);
    EXPECT_GT(got.y, 0.9f * want.y);
    EXPECT_GT(got.z, 0.9f * want.z);
  }
}

TEST(ModelKitTest, ALoftFollowsItsProfileAlongItsLength) {
  // The body of the table above: at the nose (z 1.9) the top is low, at the back high.
  const ModelMesh m = Solids()[0].shape.Build();
  float noseTop = 0, tailTop = 0;
  for (const auto& v : m.vertices) {
    if (std::fabs(v.position.z - 1.6f) < 0.35f) noseTop = std::max(noseTop, v.position.y);
    if (std::fabs(v.position.z + 1.6f) < 0.35f) tailTop = std::max(tailTop, v.position.y);
  }
  EXPECT_LT(noseTop, 0.86f);
  EXPECT_GT(tailTop, 0.95f);
}

TEST(ModelKitTest, EqualShapesShareOneMeshAndBadNumbersMakeNone) {
  const ModelShape body = Solids()[0].shape;
  const std::uint32_t id = ModelLibrary::Id(body);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(ModelLibrary::Id(body), id);
  ModelShape wider = body;
  wider.plan[1].y += 0.01f;
  EXPECT_NE(ModelLibrary::Id(wider), id);
  ASSERT_NE(ModelLibrary::Get(id), nullptr);
  EXPECT_EQ(ModelLibrary::Get(id)->triangleCount(), body.Build().triangleCount());
  // Fewer points on the rounded edges: another, cheaper mesh.
  ModelShape plain = body;
  plain.arcs = 1;
  EXPECT_NE(ModelLibrary::Id(plain), id);
  EXPECT_LT(plain.Build().triangleCount(), body.Build().triangleCount() / 2);
  EXPECT_EQ(ModelLibrary::Get(0), nullptr);

  struct Bad {
    const char* why;
    ModelShape shape;
  };
  ModelShape backwards = body, flat = body, noWidth = body, oneStation = body, ring, spokes;
  std::swap(backwards.side[0], backwards.side[1]);
  flat.side[2].z = flat.side[2].y;
  noWidth.plan[0].y = 0;
  oneStation.side.resize(1);
  ring.kind = ModelKind::Ring;
  ring.inner = ring.radius;
  spokes.kind = ModelKind::Rim;
  spokes.spokes = 40;
  ModelShape arcs = body;
  arcs.arcs = 9;
  ModelShape nan = body;
  nan.side[1].y = std::nanf("");
  auto named = [](std::string_view name) {
    for (const Solid& s : Solids())
      if (s.name == name) return s.shape;
    ADD_FAILURE() << name;
    return ModelShape{};
  };
  ModelShape pinched = named("fir"), sinking = pinched, roof = named("hipped roof"), crowd = named("clump");
  ModelShape cramped = named("fitted facade"), fitLoft = body;
  pinched.profile[2].y = 0;
  sinking.profile[2].x = -2;
  roof.ridge = 1.5f;
  crowd.lumps = 9;
  cramped.pane = {3.5f, 1.5f};
  fitLoft.fit = {2, 2, 2};
  for (const Bad& b : {Bad{"side from front to rear", backwards}, Bad{"top on the bottom", flat},
                       Bad{"no width", noWidth}, Bad{"one side station", oneStation},
                       Bad{"inner radius at the outer", ring}, Bad{"too many spokes", spokes},
                       Bad{"too many arcs", arcs}, Bad{"not a number", nan}, Bad{"a turned waist of no radius", pinched},
                       Bad{"a profile going down", sinking}, Bad{"a ridge past the ends", roof},
                       Bad{"nine lumps", crowd}, Bad{"panes wider than their bays", cramped},
                       Bad{"a loft fitted to a scale", fitLoft}}) {
    SCOPED_TRACE(b.why);
    EXPECT_NE(b.shape.Problem(), "");
    EXPECT_EQ(ModelLibrary::Id(b.shape), 0u);
    EXPECT_TRUE(b.shape.Build().indices.empty());
  }
}

class ModelFileTest : public MediaTest {};

TEST_F(ModelFileTest, AShapeFromASceneFileIsDrawnAndBadNumbersAreALoadError) {
  ASSERT_TRUE(LoadSceneText("Garage", R"({"objects": [
    {"name": "Tyre", "components": [{"type": "MeshRenderer",
      "model": {"kind": "Ring", "radius": 0.36, "inner": 0.22, "width": 0.26, "bevel": 0.07}}]}]})"))
      << LastLog();
  auto* tyre = h.Find("Tyre")->GetComponent<MeshRenderer>();
  ASSERT_NE(tyre->modelId(), 0u);
  EXPECT_NEAR(ModelLibrary::Get(tyre->modelId())->boundsMax().y, 0.36f, 1e-4f);

  EXPECT_FALSE(LoadSceneText("BadGarage", R"({"objects": [
    {"name": "Car", "children": [{"name": "Body", "components": [{"type": "MeshRenderer",
      "model": {"kind": "Loft", "side": [[1, 0, 1], [-1, 0, 1]], "plan": [[0, 0.9]]}}]}]}]})"));
  EXPECT_TRUE(h.LogContains("BadGarage.json")) << LastLog();
  EXPECT_TRUE(h.LogContains("Car/Body")) << LastLog();
  EXPECT_TRUE(h.LogContains("model")) << LastLog();
}

}  // namespace
}  // namespace eng::test
