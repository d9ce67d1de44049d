/*
 * Exercises objects, references, hierarchy and lookups in a live engine: which references stay
 * true, which objects a finder returns and what pose a transform reports. Two tests run a table of
 * named changes and, after each, compare the engine's answer with one worked out afresh, by
 * WorldFromLocals for poses and by MarkersByWalk for component lists. The entries of a table share
 * one set of objects, so each acts on what the earlier ones left and their order matters. Each
 * test makes its own Harness before it creates objects, and a scene change asked of SceneManager
 * takes hold in the next Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "Probe.h"
#include "engine/testing/Harness.h"

namespace eng::test {
namespace {

/// Holds references inside and outside its own hierarchy.
class Linker : public Component {
 public:
  Ref<GameObject> child;
  Ref<GameObject> outside;
  Ref<Linker> self;
  std::vector<Ref<GameObject>> list;
  int number = 0;
};

// Names all five fields, which between them cover a single object, a component, a list and a plain
// number. The test calls this before it adds its first Linker.
void RegisterLinker() {
  RegisterComponent<Linker>("Linker")
      .Field("child", &Linker::child)
      .Field("outside", &Linker::outside)
      .Field("self", &Linker::self)
      .Field("list", &Linker::list)
      .Field("number", &Linker::number);
}

TEST(Objects, InstantiateRemapsReferencesInsideTheCopyOnly) {
  RegisterLinker();
  Harness h;
  GameObject* world = GameObject::Create("World");
  GameObject* root = GameObject::Create("Car");
  GameObject* wheel = GameObject::Create("Wheel");
  wheel->transform().SetParent(&root->transform());
  auto* link = root->AddComponent<Linker>();
  link->child = wheel;
  link->outside = world;
  link->self = link;
  // The list mixes a child, an outsider and the root itself, so the copy has to decide element by
  // element: it must come out as the copied wheel, the same world object and the copy.
  link->list = {wheel, world, root};
  link->number = 7;

  GameObject* copy = GameObject::Instantiate(root, Vec3{5, 0, 0}, Quat::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Car(Clone)");
  auto* copied = copy->GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  // Reached through the copy's own hierarchy, because two objects are called "Wheel" by now and a
  // search by name could return either.
  GameObject* copiedWheel = &copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copiedWheel->name(), "Wheel");
  EXPECT_EQ(copied->child.Get(), copiedWheel);
  EXPECT_EQ(copied->outside.Get(), world);
  EXPECT_EQ(copied->self.Get(), copied);
  EXPECT_EQ(copied->list[0].Get(), copiedWheel);
  EXPECT_EQ(copied->list[1].Get(), world);
  EXPECT_EQ(copied->list[2].Get(), copy);
  EXPECT_EQ(copied->number, 7);
  EXPECT_EQ(copy->transform().position(), (Vec3{5, 0, 0}));
}

TEST(Objects, ReferencesTestFalseAfterASceneSwitch) {
  Harness h;
  h.AddScene("A", [](Scene& s) { GameObject::CreateIn(&s, "OnlyInA")->AddComponent<Probe>(); return true; });
  h.AddScene("B", [](Scene& s) { GameObject::CreateIn(&s, "OnlyInB"); return true; });
  // The harness's load is complete when it returns, so Find works on the next line without a Step.
  ASSERT_TRUE(h.LoadScene("A"));
  Ref<GameObject> a(GameObject::Find("OnlyInA"));
  Ref<Probe> p(a->GetComponent<Probe>());
  ASSERT_TRUE(a && p);
  SceneManager::LoadScene("B");
  EXPECT_TRUE(a) << "the load happens at the end of the frame";
  h.Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(p);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  EXPECT_NE(GameObject::Find("OnlyInB"), nullptr);
}

TEST(Objects, FindingByNameTagTypeAndInChildren) {
  Harness h;
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->transform().SetParent(&root->transform());
  b->transform().SetParent(&root->transform());
  a->SetTag("Draggable");
  b->SetTag("Draggable");
  a->AddComponent<Probe>();
  b->AddComponent<Probe>();
  // B keeps its tag and its Probe but goes inactive, so the counts below differ by one: lookups
  // that skip inactive objects see A alone, and GetComponentsInChildren with true sees both.
  b->SetActive(false);

  EXPECT_EQ(GameObject::Find("Root/A"), a);
  EXPECT_EQ(GameObject::Find("B"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Draggable").size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(GameObject::FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(root->transform().GetChild(0), &a->transform());
  // Children stand in the order they were attached, A then B, until this moves B to index 0. Being
  // inactive does not take B out of the child list.
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(root->transform().GetChild(0), &b->transform());
  EXPECT_EQ(h.Find("B"), b) << "the harness also finds inactive objects";
}

TEST(Objects, ReparentingKeepsTheWorldPose) {
  Harness h;
  GameObject* parent = GameObject::Create("P");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(Quat::Euler(0, 90, 0));
  GameObject* child = GameObject::Create("C");
  child->transform().SetPosition({10, 0, 5});
  // Called with the parent alone, so the world position must come through unchanged while the
  // local one is worked out anew against a parent that is both moved and turned.
  child->transform().SetParent(&parent->transform());
  Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  // The parent faces +X, so the child 5 units along world +Z is 5 units to its left.
  EXPECT_NEAR(child->transform().localPosition().x, -5, 1e-4);
  EXPECT_NEAR(parent->transform().forward().x, 1, 1e-5);
}

/// The world pose made from the locals up the chain, with nothing kept between calls.
Mat4 WorldFromLocals(const Transform& t) {
  // The parent's matrix stands on the left, so a point passes through the object's own scale,
  // rotation and translation first and then through each ancestor's. The recursion ends at the
  // root, whose local matrix is its world matrix.
  Mat4 local = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  return t.parent() ? WorldFromLocals(*t.parent()) * local : local;
}

TEST(Objects, AKeptWorldPoseFollowsEveryChangeAboveIt) {
  Harness h;
  GameObject* car = GameObject::Create("Car");
  GameObject* body = GameObject::Create("Body");
  GameObject* wheel = GameObject::Create("Wheel");
  GameObject* trailer = GameObject::Create("Trailer");
  body->transform().SetParent(&car->transform(), false);
  wheel->transform().SetParent(&body->transform(), false);
  wheel->transform().SetLocalPosition({0.8f, -0.3f, 1.4f});
  Transform& w = wheel->transform();
  // The wheel hangs under body and car until the sixth entry moves it to the trailer. Only from
  // then on is the car outside its chain, so the eighth entry checks that a change elsewhere
  // leaves the pose alone, and the last one gives the wheel a sibling.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the root moved", [&] { car->transform().SetPosition({5, 0, -3}); }},
      {"the root turned", [&] { car->transform().SetRotation(Quat::Euler(0, 90, 0)); }},
      {"the middle turned locally", [&] { body->transform().SetLocalRotation(Quat::Euler(10, 0, 0)); }},
      {"the middle scaled", [&] { body->transform().SetLocalScale({2, 1, 1}); }},
      {"the object itself moved", [&] { w.SetLocalPosition({-0.8f, -0.3f, 1.4f}); }},
      {"hung under another root", [&] { w.SetParent(&trailer->transform()); }},
      {"the new root turned", [&] { trailer->transform().Rotate({0, 0, 30}); }},
      {"the old root moved, which is no longer above", [&] { car->transform().SetPosition({0, 9, 0}); }},
      {"the middle hung under the object's root", [&] { body->transform().SetParent(&trailer->transform(), false); }},
  };
  // The pose is read before every change so that a kept value exists and could go stale. Without
  // those reads, a change that fails to refresh it could pass unnoticed.
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    (void)w.position(), (void)w.rotation(), (void)w.localToWorldMatrix();  // kept from here on
    change();
    const Mat4 expected = WorldFromLocals(w);
    const Mat4 kept = w.localToWorldMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(kept.m[i], expected.m[i], 1e-5) << i;
    // Column 3 of the matrix holds the translation, so the position getter is held to the same
    // fresh result as the matrix.
    const Vec3 p = w.position();
    EXPECT_NEAR(p.x, expected.at(0, 3), 1e-4);
    EXPECT_NEAR(p.y, expected.at(1, 3), 1e-4);
    EXPECT_NEAR(p.z, expected.at(2, 3), 1e-4);
    // Rotations are multiplied up the chain by themselves, each parent on the left, so the scaled
    // middle object does not enter into the expected value.
    Quat r = w.localRotation();
    for (const Transform* t = w.parent(); t; t = t->parent()) r = t->localRotation() * r;
    // A quaternion and its negative are the same rotation, so the dot product may come out near 1
    // or near -1; the absolute value accepts both.
    EXPECT_NEAR(std::fabs(Quat::Dot(w.rotation(), r.Normalized())), 1, 1e-5);
  }
}

TEST(Objects, DestroyingObjectsInAnyOrderLeavesTheOthersWhole) {
  Harness h;
  std::vector<Ref<GameObject>> all;
  for (int i = 0; i < 60; ++i) {
    GameObject* go = GameObject::Create("Box " + std::to_string(i));
    // Boxes 4, 9, 14 and so on up to 59 each hang under the box just before them, which makes 12
    // children among the 60.
    if (i % 5 == 4) go->transform().SetParent(&all[i - 1]->transform());  // some with a child
    all.emplace_back(go);
  }
  // A std::set is walked in ascending order however it is written, so parent 58 is destroyed
  // before its child 59. Box 3 is listed without its child 4, and box 44 without its parent 43.
  const std::set<int> destroyed = {59, 0, 30, 31, 17, 3, 58, 44};
  for (int i : destroyed) GameObject::Destroy(all[i].Get());
  // Box 10 has neither parent nor child, so its immediate removal must affect no other entry.
  GameObject::DestroyImmediate(all[10].Get());
  h.Step();
  for (int i = 0; i < 60; ++i) {
    // Box 4 hangs under box 3; box 44 under 43, which stays.
    const bool gone = destroyed.count(i) || i == 10 || i == 4;
    EXPECT_EQ(static_cast<bool>(all[i]), !gone) << i;
    if (!gone) EXPECT_EQ(GameObject::Find("Box " + std::to_string(i)), all[i].Get()) << i;
  }
}

/// A component kept in the engine's list of running ones.
class Marker : public Component {};

/// What the finders return for Marker, by a walk of every object.
std::vector<Marker*> MarkersByWalk() {
  // Callers compare whole vectors, so a finder must match the order of this walk as well as its
  // contents. The pending check matters between Destroy and the next Step, when the component can
  // still be on its object but must no longer be found.
  std::vector<Marker*> out;
  for (GameObject* go : AllSceneObjects())
    if (go->activeInHierarchy())
      for (Marker* m : go->GetComponents<Marker>())
        if (m->enabled() && !m->IsDestroyPending()) out.push_back(m);
  return out;
}

TEST(Objects, AKeptTypeIsFoundAsAWalkFindsItThroughEveryChange) {
  RegisterComponent<Marker>("ObjectsTest.Marker");
  // Tracking is switched on before any Marker exists, so each one in this test is made with its
  // type already tracked.
  TrackRunning<Marker>();
  Harness h;
  // Plain pointers are enough here: the table destroys one component but no object, and the list
  // is not used again after the scene load.
  std::vector<GameObject*> objects;
  for (int i = 0; i < 6; ++i) {
    objects.push_back(GameObject::Create("M" + std::to_string(i)));
    objects.back()->AddComponent<Marker>();
  }
  objects[0]->AddComponent<Marker>();  // two on one object
  objects[4]->transform().SetParent(&objects[1]->transform());
  // Traced by count, the seven markers stay seven through the two moves, drop to 6 with one
  // disabled, to 4 when object 3 goes inactive with object 4 under it, and to 3 with one
  // destroyed. They return to 5 and then 6.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"made", [] {}},
      {"a root moved first", [&] { objects[5]->transform().SetAsFirstSibling(); }},
      {"a child moved under another root", [&] { objects[4]->transform().SetParent(&objects[3]->transform()); }},
      {"one disabled", [&] { objects[2]->GetComponent<Marker>()->SetEnabled(false); }},
      {"a parent deactivated", [&] { objects[3]->SetActive(false); }},
      {"kept across loads", [&] { GameObject::DontDestroyOnLoad(objects[1]); }},
      {"one destroyed", [&] { GameObject::Destroy(objects[0]->GetComponent<Marker>()); }},
      {"the parent back", [&] { objects[3]->SetActive(true); }},
      {"re-enabled", [&] { objects[2]->GetComponent<Marker>()->SetEnabled(true); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    EXPECT_EQ(GameObject::FindObjectsOfType<Marker>(), MarkersByWalk());
    h.Step();
    EXPECT_EQ(GameObject::FindObjectsOfType<Marker>(), MarkersByWalk());
    // The single finder must agree with the first entry of the walk, or give null when there is
    // none.
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), MarkersByWalk().empty() ? nullptr : MarkersByWalk()[0]);
  }
  h.AddScene("Next", [](Scene& s) {
    GameObject::CreateIn(&s, "N")->AddComponent<Marker>();
    return true;
  });
  ASSERT_TRUE(h.LoadScene("Next"));
  EXPECT_EQ(GameObject::FindObjectsOfType<Marker>(), MarkersByWalk());
  // Object 1 comes across alone because its former child, object 4, was moved under object 3
  // earlier in the table. With the new scene's N that makes two.
  EXPECT_EQ(GameObject::FindObjectsOfType<Marker>().size(), 2u) << "the new scene's and the one kept across";
}

}  // namespace
}  // namespace eng::test
