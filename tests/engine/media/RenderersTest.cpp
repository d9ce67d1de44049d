/*
 * Loads small scenes through the fixture's harness and checks what drawing code would read back
 * from mesh and line renderers. Materials go from scene JSON into a renderer, are edited in place
 * or through a copied list, and come back through the shared list. The static lists of live
 * renderers are compared as well, so each test relies on its own scene being the only one loaded.
 */
#include <algorithm>
#include <cctype>

#include "engine/media/LineRenderer.h"
#include "engine/media/MeshRenderer.h"
#include "tests/engine/media/MediaFixture.h"

namespace eng::test {
namespace {

TEST_F(MediaTest, MeshRenderersCarMaterialsWithScrollingTexturesAndSwappableLists) {
  ASSERT_TRUE(LoadSceneText("Street", R"({"objects": [
    {"name": "Road", "position": [0, 0, 5], "components": [
      {"type": "MeshRenderer", "mesh": "Plane", "materials": [
        {"name": "Asphalt", "mainTexture": "road_lines", "mainTextureScale": [1, 4]},
        {"name": "Kerb_ARMY", "color": "#ff0000"}]}],
     "children": [{"name": "Coin", "position": [1, 0, 0], "scale": [2, 2, 2],
                   "components": [{"type": "MeshRenderer", "mesh": "Cylinder"}]}]}]})"))
      << LastLog();
  auto* road = h.Find("Road")->GetComponent<MeshRenderer>();
  auto* coin = h.Find("Road/Coin")->GetComponent<MeshRenderer>();
  EXPECT_EQ(road->mesh, PrimitiveMesh::Plane);
  ASSERT_EQ(road->sharedMaterials().size(), 2u);
  EXPECT_EQ(road->material().mainTexture, "road_lines");
  EXPECT_EQ(road->material().GetTextureScale("_MainTex"), (Vec2{1, 4}));

  // The main texture scrolls by its offset.
  road->material().SetTextureOffset("_MainTex", {0.5f, 0});
  EXPECT_EQ(road->material().GetTextureOffset("_MainTex"), (Vec2{0.5f, 0}));
  // An unknown property is logged and dropped. The offset checked next must still be the one set
  // before, so the value isn't redirected to the main texture.
  road->material().SetTextureOffset("_BumpMap", {9, 9});
  EXPECT_TRUE(h.LogContains("Material 'Asphalt' doesn't have a property '_BumpMap'"));
  EXPECT_EQ(road->material().mainTextureOffset, (Vec2{0.5f, 0}));

  // Reading the list gives a copy; handing a changed list back replaces it.
  std::vector<Material> list = road->materials();
  Material army;
  army.name = "Camo";
  army.color = {0.3f, 0.4f, 0.2f, 1};
  for (Material& m : list) {
    std::string lower = m.name;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("_army") != std::string::npos) m = army;
  }
  // Still the old name: the loop above changed only the copy, and nothing reaches the renderer
  // until SetMaterials.
  EXPECT_EQ(road->sharedMaterials()[1].name, "Kerb_ARMY");
  road->SetMaterials(list);
  EXPECT_EQ(road->sharedMaterials()[1], army);
  EXPECT_EQ(road->sharedMaterials()[0].name, "Asphalt");

  // What a renderer reads: world matrix, visibility.
  Vec3 centre = coin->worldMatrix().MultiplyPoint({0, 0, 0});
  // The coin's local (1,0,0) is added to the road's (0,0,5), which gives (1,0,5).
  EXPECT_NEAR(Vec3::Distance(centre, {1, 0, 5}), 0, 1e-5f);
  // MultiplyVector leaves translation out, so x shows only the coin's scale of 2.
  EXPECT_NEAR(coin->worldMatrix().MultiplyVector({1, 0, 0}).x, 2, 1e-5f);
  EXPECT_EQ(MeshRenderer::All().size(), 2u);
  coin->SetEnabled(false);
  EXPECT_EQ(MeshRenderer::All(), std::vector<MeshRenderer*>{road}) << "a switched-off coin is not drawn";
  EXPECT_FALSE(coin->isVisible());
}

TEST_F(MediaTest, LineRendererPointsGrowShrinkAndFollowTheirObject) {
  h.AddScene("Route", [](Scene& s) {
    GameObject* go = GameObject::CreateIn(&s, "Route");
    go->transform().SetPosition({0, 1, 0});
    go->AddComponent<LineRenderer>();
    return true;
  });
  ASSERT_TRUE(h.LoadScene("Route"));
  auto* line = h.Find("Route")->GetComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {0, 0, 5});
  line->SetPosition(2, {5, 0, 5});
  // With a count of 3 the last valid index is 2. This write is logged and ignored, and the line
  // doesn't grow.
  line->SetPosition(3, {9, 9, 9});
  EXPECT_TRUE(h.LogContains("position index 3 is outside 0..2"));
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->worldPositions()[2], (Vec3{5, 0, 5}));
  line->useWorldSpace = false;
  // The stored points stay the same and are now taken as local, so the object's height of 1 turns
  // (5,0,5) into (5,1,5).
  EXPECT_EQ(line->worldPositions()[2], (Vec3{5, 1, 5}));
  line->SetPositionCount(1);
  EXPECT_EQ(line->GetPosition(0), (Vec3{0, 0, 0}));
  // Point 1 held (0,0,5) before the shrink. Reading zero shows that an index past the count
  // doesn't return the old value.
  EXPECT_EQ(line->GetPosition(1), (Vec3{0, 0, 0}));
  EXPECT_EQ(LineRenderer::All().size(), 1u);
}

}  // namespace
}  // namespace eng::test
