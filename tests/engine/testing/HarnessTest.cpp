#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"

namespace eng::test {
namespace {

std::function<bool(Scene&)> SceneWith(const std::string& objectName) {
  return [objectName](Scene& s) {
    GameObject::CreateIn(&s, objectName);
    return true;
  };
}

// A test that stands in for a listed scene adds it under the listed name: the stand-in is what
// loads, at the listed scene's build index, and the scenes after it keep theirs.
TEST(HarnessScenes, AddingAListedNameReplacesThatSceneInPlace) {
  HarnessOptions o;
  o.scenes = {{"Menu", "", SceneWith("RealMenu")}, {"Level", "", SceneWith("RealLevel")}};
  Harness h(o);
  h.AddScene("Menu", SceneWith("StandIn"));
  h.AddSceneFile("Level", "Nowhere.json");
  h.AddScene("Extra", SceneWith("ExtraObject"));

  ASSERT_EQ(h.engine().buildList().size(), 3u);
  EXPECT_EQ(SceneManager::BuildIndexOf("Menu"), 0);
  EXPECT_EQ(SceneManager::BuildIndexOf("Level"), 1);
  EXPECT_EQ(SceneManager::BuildIndexOf("Extra"), 2);
  EXPECT_EQ(h.engine().buildList()[1].file, "Nowhere.json");
  EXPECT_FALSE(h.engine().buildList()[1].builder);

  ASSERT_TRUE(h.LoadScene("Menu"));
  EXPECT_NE(h.Find("StandIn"), nullptr);
  EXPECT_EQ(h.Find("RealMenu"), nullptr);
}

}  // namespace
}  // namespace eng::test
