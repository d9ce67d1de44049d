// The corner map: markers follow the target's frame, items leave at once or after a fade,
// the ground's ways are drawn in the same frame, and bad set-ups are reported once.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/RegisterEngine.h"
#include "kits/RegisterKits.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/media/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/minimap/MiniMap.h"
#include "kits/minimap/MiniMapItem.h"

namespace kits::test {
namespace {

using eng::GameObject;
using eng::Vec3;

class MiniMapTest : public ::testing::Test {
 protected:
  MiniMapTest() {
    eng::RegisterEngineTypes();
    RegisterKitTypes();
    h.AddScene("Map", [this](eng::Scene& s) {
      GameObject* canvas = GameObject::CreateIn(&s, "Canvas");
      canvas->AddComponent<eng::Canvas>();
      GameObject* mapGo = GameObject::CreateIn(&s, "Map");
      mapGo->transform().SetParent(&canvas->transform(), false);
      auto* rt = mapGo->AddComponent<eng::RectTransform>();
      rt->SetAnchors({1, 1}, {1, 1});
      rt->pivot = {1, 1};
      rt->sizeDelta = {212, 212};  // rim 100 units from the centre
      map = mapGo->AddComponent<MiniMap>();
      map->worldRadius = 50;
      GameObject* player = GameObject::CreateIn(&s, "Player");
      map->SetTarget(player);
      near = Item(s, "Near", {10, 0, 0});
      ahead = Item(s, "Ahead", {0, 0, 20});
      far = Item(s, "Far", {0, 0, 80});
      return true;
    });
    EXPECT_TRUE(h.LoadScene("Map"));
    h.Step();
  }
  MiniMapItem* Item(eng::Scene& s, const std::string& name, Vec3 at) {
    GameObject* go = GameObject::CreateIn(&s, name);
    go->transform().SetPosition(at);
    return go->AddComponent<MiniMapItem>();
  }
  eng::Vec2 MarkerPos(MiniMapItem* item) {
    GameObject* m = map->MarkerOf(*item);
    EXPECT_NE(m, nullptr) << item->gameObject().name();
    return m ? m->GetComponent<eng::RectTransform>()->anchoredPosition : eng::Vec2{};
  }

  eng::Harness h;
  MiniMap* map = nullptr;
  MiniMapItem *near = nullptr, *ahead = nullptr, *far = nullptr;
};

TEST_F(MiniMapTest, MarkersSitInTheTargetsFrameAndOutOfRangeItemsAreHidden) {
  EXPECT_EQ(map->visibleMarkerCount(), 2);
  EXPECT_EQ(map->MarkerOf(*far), nullptr);
  EXPECT_NEAR(MarkerPos(near).x, 20, 0.01f);  // 10 m east at 2 units per metre
  EXPECT_NEAR(MarkerPos(ahead).y, 40, 0.01f);
  // The player turns to face east: the item in the east is now straight ahead (up).
  map->target->transform().SetEulerAngles({0, 90, 0});
  h.Step();
  EXPECT_NEAR(MarkerPos(near).x, 0, 0.01f);
  EXPECT_NEAR(MarkerPos(near).y, 20, 0.01f);
  EXPECT_NEAR(MarkerPos(ahead).x, -40, 0.01f);
  // Driving towards the far item brings it in.
  map->target->transform().SetPosition({0, 0, 40});
  h.Step();
  EXPECT_NE(map->MarkerOf(*far), nullptr);
  // A border item waits on the rim instead.
  far->clampToBorder = true;
  map->target->transform().SetPosition({0, 0, -200});
  map->target->transform().SetEulerAngles({0, 0, 0});
  h.Step();
  EXPECT_NEAR(MarkerPos(far).y, 100, 0.01f);
}

TEST_F(MiniMapTest, AnImmediateRemovalTakesTheMarkerAtOnceOtherwiseItFadesOut) {
  ahead->DestroyItem(true);
  EXPECT_EQ(map->MarkerOf(*ahead), nullptr) << "gone in the same frame";
  near->DestroyItem(false);
  h.Step();
  GameObject* fading = map->MarkerOf(*near);
  ASSERT_NE(fading, nullptr) << "still there while it fades";
  h.RunSeconds(0.25);
  ASSERT_NE(map->MarkerOf(*near), nullptr);
  EXPECT_LT(map->MarkerOf(*near)->GetComponent<eng::Image>()->color.a, 0.7f);
  h.RunSeconds(0.3);
  EXPECT_EQ(map->MarkerOf(*near), nullptr);
  EXPECT_EQ(map->visibleMarkerCount(), 0);
  // A fading item removed at once goes at once; removed items never come back, and the
  // items' own objects stay.
  EXPECT_TRUE(near->gameObject().activeSelf());
  h.Step(30);
  EXPECT_EQ(map->MarkerOf(*ahead), nullptr);
}

TEST_F(MiniMapTest, AnItemOnAHiddenObjectIsNotDrawnAndADestroyedOneLeaves) {
  near->gameObject().SetActive(false);
  h.Step();
  EXPECT_EQ(map->MarkerOf(*near), nullptr);
  near->gameObject().SetActive(true);
  h.Step();
  EXPECT_NE(map->MarkerOf(*near), nullptr);
  GameObject::Destroy(&ahead->gameObject());
  h.Step(2);
  EXPECT_EQ(map->visibleMarkerCount(), 1);
}

// The drawn dabs of the map's ways, in map units from its centre.
std::vector<eng::Vec2> Dabs(MiniMap& map) {
  std::vector<eng::Vec2> out;
  eng::Transform* ways = map.transform().Find("Ways");
  if (!ways) return out;
  for (eng::Transform* d : ways->children())
    if (d->gameObject().activeSelf()) out.push_back(d->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition);
  return out;
}

TEST_F(MiniMapTest, TheWaysAreDrawnAsOneBandInTheTargetsFrameAndOnlyWithinTheRim) {
  map->ways = {{"Dirt", {0.8f, 0.6f, 0.4f, 1}}};
  auto piece = [](const std::string& name, const std::string& material, Vec3 at, Vec3 scale, Vec3 euler) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->transform().SetLocalScale(scale);
    go->transform().SetEulerAngles(euler);
    eng::Material m;
    m.name = material;
    go->AddComponent<eng::MeshRenderer>()->SetMaterials({m});
    return go;
  };
  // A trail 4 m wide from the player 40 m north, a road of another kind beside it, and a
  // stretch of the trail beyond the map's 50 m.
  piece("Trail", "Dirt", {0, 0, 20}, {4, 0.1f, 40}, {0, 0, 0});
  piece("Lawn", "Grass", {-20, 0, 20}, {4, 0.1f, 40}, {0, 0, 0});
  piece("FarTrail", "Dirt", {0, 0, 120}, {4, 0.1f, 40}, {0, 0, 0});
  h.RunSeconds(1.1);  // the pieces are looked for again within a second
  EXPECT_EQ(map->drawnWays().pieceCount(), 2) << "the two trails, not the lawn";
  auto covered = [&](eng::Vec2 p) {
    for (eng::Vec2 d : Dabs(*map))
      if (eng::Vec2::Distance(d, p) <= 4.01f) return true;  // dabs 8 units across: the trail's width
    return false;
  };
  auto band = [&](eng::Vec2 from, eng::Vec2 to) {
    for (float s = 0.05f; s <= 0.95f; s += 0.05f)
      EXPECT_TRUE(covered(from + (to - from) * s)) << "a gap at " << s << " of the way";
  };
  ASSERT_FALSE(Dabs(*map).empty());
  band({0, 0}, {0, 80});  // 2 units a metre, up the map
  for (eng::Vec2 d : Dabs(*map)) {
    EXPECT_LE(std::fabs(d.x), 0.01f) << "one row, down the trail's middle";
    EXPECT_LE(d.Magnitude() + 4, 100.01f) << "inside the rim";
  }
  EXPECT_FALSE(covered({-40, 40})) << "the lawn is not a way";
  // Facing east, the trail runs to the left of the map; the far stretch comes in as the
  // player goes north.
  map->target->transform().SetEulerAngles({0, 90, 0});
  h.Step();
  band({0, 0}, {-80, 0});
  map->target->transform().SetEulerAngles({0, 0, 0});
  map->target->transform().SetPosition({0, 0, 90});
  h.Step();
  band({0, 20}, {0, 92});
  EXPECT_FALSE(covered({0, -60})) << "the first stretch is behind, beyond the rim";
}

TEST_F(MiniMapTest, AFastTargetZoomsTheMapOut) {
  map->zoomSeconds = 4;
  h.Step();
  EXPECT_FLOAT_EQ(map->range(), 50) << "at a stand: the map's own range";
  // 60 m/s for three seconds: the range eases out to about 240 m, and the far item that was
  // out of range is on the map.
  for (int i = 0; i < 180; ++i) {
    map->target->transform().SetPosition(map->target->transform().position() + Vec3{1, 0, 0});
    h.Step();
  }
  EXPECT_NEAR(map->range(), 240, 25);
  EXPECT_NE(map->MarkerOf(*far), nullptr);
}

TEST_F(MiniMapTest, BadSetUpsAreReportedOnce) {
  // A map without a target says so once; a map that is no UI element does nothing.
  map->SetTarget(nullptr);
  h.RunSeconds(1.5);
  EXPECT_EQ(h.LogCount("MiniMap on 'Map' has no target to follow"), 1);
  EXPECT_EQ(map->visibleMarkerCount(), 0);
  GameObject* loose = GameObject::Create("Loose");
  loose->AddComponent<MiniMap>();
  h.Step(3);
  EXPECT_EQ(h.LogCount("MiniMap on 'Loose' needs a RectTransform"), 1);

  std::string error;
  h.AddScene("Bad", [&error](eng::Scene& s) {
    return eng::SceneLoader::LoadSceneJson(
        eng::Json::parse(R"({"objects": [{"name": "Map", "components": [
          {"type": "RectTransform"}, {"type": "MiniMap", "worldRadius": -5}]}]})"),
        "hud.json", s, &error);
  });
  EXPECT_FALSE(h.LoadScene("Bad"));
  EXPECT_NE(error.find("hud.json"), std::string::npos) << error;
  EXPECT_NE(error.find("MiniMap.worldRadius"), std::string::npos) << error;
  EXPECT_NE(error.find("out of range"), std::string::npos) << error;
}

}  // namespace
}  // namespace kits::test
