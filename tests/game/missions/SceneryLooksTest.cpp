// The levels' scenery and the player's animal and aeroplane, as their prefabs build them: what
// a vehicle can touch (the parts below 2.5 m) stands inside the solid colliders, but for
// what stands proud on purpose (a window pane, a door), the colliders are filled by what is
// seen (no invisible wall), and a triangle count the software rasteriser can afford with
// hundreds of copies in a level. Stretched copies (a level's 20 by 9 m block) keep their
// panes a few centimetres proud: the kit lays them out in metres.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ModelKitComponents.h"
#include "engine/media/ModelShape.h"
#include "engine/physics/BoxCollider.h"

namespace {

using eng::Vec3;

struct SceneryCase {
  const char* prefab;
  Vec3 scale;          // the copy's scale as a level sets it (0: the prefab's own)
  float proud;         // metres a part within reach may stand out of the colliders
  int budget;          // most triangles drawn
  /// Its look must fit its colliders (not the aeroplane's box and wing, nor the animal's
  /// upright capsule, which stand for a shape they do not follow; a tree has none).
  bool solid = true;
};

void PrintTo(const SceneryCase& c, std::ostream* os) { *os << c.prefab; }

std::string Name(const ::testing::TestParamInfo<SceneryCase>& info) {
  std::string n = info.param.prefab;
  std::replace(n.begin(), n.end(), '/', '_');
  return n + (info.param.scale == Vec3{} ? "" : "_stretched");
}

const SceneryCase kScenery[] = {
    {"missions/Cone", {}, 0.01f, 400},
    {"missions/HurdleCone", {}, 0.01f, 400},
    {"missions/Hurdle", {}, 0.01f, 400},
    {"missions/FencePanel", {}, 0.01f, 400},
    {"missions/TrackBarrier", {0.6f, 1.2f, 180}, 0.01f, 400},
    {"missions/Building", {}, 0.06f, 3000},
    {"missions/Building", {20, 9, 14}, 0.06f, 3000},
    {"missions/House", {}, 0.11f, 1500},
    {"missions/HouseTall", {}, 0.11f, 1500},
    {"missions/HouseTallest", {}, 0.11f, 1500},
    {"missions/Tree", {}, 0, 700, false},
    {"missions/Grandstand", {}, 0, 1500, false},
    {"missions/vehicles/Horse", {}, 0, 2500, false},
    {"kits/Aeroplane", {}, 0, 3000, false},
};

class SceneryLooks : public GameHarness, public ::testing::WithParamInterface<SceneryCase> {
 protected:
  void Field() {
    std::string error;
    h.AddScene("Field", [&](eng::Scene& scene) {
      return eng::SceneLoader::LoadSceneJson(eng::Json::parse(R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0],
          "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]}]})"), "Field.json", scene, &error);
    });
    ASSERT_TRUE(h.LoadScene("Field")) << error;
  }
};

struct Box {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  void Add(Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
};

// The corners a renderer draws through: its kit mesh's vertices, or a primitive cube's corners.
std::vector<Vec3> DrawnPoints(const eng::MeshRenderer& r) {
  std::vector<Vec3> out;
  if (const eng::ModelMesh* mesh = eng::ModelLibrary::Get(r.modelId())) {
    for (const auto& v : mesh->vertices) out.push_back(r.transform().TransformPoint(v.position));
  } else if (r.mesh == eng::PrimitiveMesh::Cube) {
    for (int c = 0; c < 8; ++c)
      out.push_back(r.transform().TransformPoint({c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f}));
  }
  return out;
}

TEST_P(SceneryLooks, FitsItsCollidersWithinReachAndStaysInItsBudget) {
  const SceneryCase& c = GetParam();
  Field();
  std::string error;
  const eng::GameObject* prefab = eng::SceneLoader::LoadPrefab(c.prefab, &error);
  ASSERT_TRUE(prefab) << error;
  eng::GameObject* o = eng::GameObject::Instantiate(prefab, prefab->transform().localPosition(), eng::Quat::Identity());
  if (c.scale != Vec3{}) o->transform().SetLocalScale(c.scale);
  h.Step(1);

  std::vector<Box> solids;
  for (eng::BoxCollider* b : o->GetComponentsInChildren<eng::BoxCollider>()) {
    if (b->isTrigger()) continue;
    Box box;
    for (int k = 0; k < 8; ++k) {
      const Vec3 s = b->size() * 0.5f;
      box.Add(b->transform().TransformPoint(b->center() + Vec3{k & 1 ? s.x : -s.x, k & 2 ? s.y : -s.y, k & 4 ? s.z : -s.z}));
    }
    solids.push_back(box);
  }
  if (!c.solid) solids.clear();
  ASSERT_EQ(!solids.empty(), c.solid);

  int triangles = 0;
  Box seen;
  for (eng::MeshRenderer* r : o->GetComponentsInChildren<eng::MeshRenderer>()) {
    if (const eng::ModelMesh* mesh = eng::ModelLibrary::Get(r->modelId())) triangles += mesh->triangleCount();
    else EXPECT_EQ(r->mesh, eng::PrimitiveMesh::Cube) << r->gameObject().name() << ": a round primitive left in view";
    int outside = 0;
    for (const Vec3& p : DrawnPoints(*r)) {
      seen.Add(p);
      if (!c.solid || p.y > 2.5f) continue;
      const bool in = std::any_of(solids.begin(), solids.end(), [&](const Box& b) {
        return p.x >= b.lo.x - c.proud && p.x <= b.hi.x + c.proud && p.z >= b.lo.z - c.proud && p.z <= b.hi.z + c.proud &&
               p.y >= b.lo.y - 0.01f;
      });
      if (!in) ++outside;
    }
    EXPECT_EQ(outside, 0) << r->gameObject().name() << " reaches out of the colliders within a vehicle's reach";
  }
  EXPECT_GT(triangles, 0);
  EXPECT_LE(triangles, c.budget);
  RecordProperty("triangles", triangles);
  // No invisible wall: what is seen reaches each collider's sides.
  for (const Box& b : solids) {
    EXPECT_LE(seen.lo.x, b.lo.x + 0.06f);
    EXPECT_GE(seen.hi.x, b.hi.x - 0.06f);
    EXPECT_LE(seen.lo.z, b.lo.z + 0.06f);
    EXPECT_GE(seen.hi.z, b.hi.z - 0.06f);
    EXPECT_GE(seen.hi.y, b.hi.y - 0.06f);
  }
}

INSTANTIATE_TEST_SUITE_P(Prefabs, SceneryLooks, ::testing::ValuesIn(kScenery), Name);

// A row of trees along a road shows a mix, and each copy the same look wherever it is loaded.
TEST_F(SceneryLooks, TreesAlongARoadAreAMixAndEachKeepsItsLook) {
  Field();
  std::string error;
  const eng::GameObject* prefab = eng::SceneLoader::LoadPrefab("missions/Tree", &error);
  ASSERT_TRUE(prefab) << error;
  std::vector<int> picks;
  std::set<int> kinds;
  for (int i = 0; i < 30; ++i) {
    auto* t = eng::GameObject::Instantiate(prefab, Vec3{12, 0, 7.5f * static_cast<float>(i)}, eng::Quat::Identity());
    const int pick = t->GetComponent<eng::ModelVariant>()->picked();
    ASSERT_GE(pick, 0);
    int shown = 0;
    for (eng::Transform* kid : t->transform().children()) shown += kid->gameObject().activeSelf();
    EXPECT_EQ(shown, 1);
    picks.push_back(pick);
    kinds.insert(pick);
  }
  EXPECT_GE(kinds.size(), 4u) << "of five kinds";
  for (int i = 0; i < 30; ++i) {
    auto* again = eng::GameObject::Instantiate(prefab, Vec3{12, 0, 7.5f * static_cast<float>(i)}, eng::Quat::Identity());
    EXPECT_EQ(again->GetComponent<eng::ModelVariant>()->picked(), picks[static_cast<size_t>(i)]);
  }
}

}  // namespace
