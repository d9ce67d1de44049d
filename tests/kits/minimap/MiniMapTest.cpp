// The corner map: markers follow the target's frame, items leave at once or after a fade,
// and bad set-ups are reported once.
#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "kits/RegisterKits.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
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
