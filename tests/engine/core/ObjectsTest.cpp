/*
 * Checks object identity and hierarchy: copying with references, references across a scene switch,
 * lookups, and reparenting. Ref handles are compared by the object they point to, so a reference
 * that still leads to the original is told apart from one that leads to the copy. Each test builds
 * its objects under its own Harness, which must exist first.
 */
#include <gtest/gtest.h>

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

// Pairs each field with the name it is registered under; a field added to Linker needs its own
// line here to be part of the registered type.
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
  // Mixes the three cases in one list: a child inside the copied tree, an object outside it, and
  // the copied root itself. In the copy, entries 0 and 2 must point to new objects while entry 1
  // still points to World.
  link->list = {wheel, world, root};
  link->number = 7;

  GameObject* copy = GameObject::Instantiate(root, Vec3{5, 0, 0}, Quat::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Car(Clone)");
  auto* copied = copy->GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  // The wheel is the root's single child, so index 0 of the copy is its counterpart.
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
  ASSERT_TRUE(h.LoadScene("A"));
  // Both handles are taken while scene A is live. They are the means of seeing its objects vanish,
  // as raw pointers could not be tested after the switch.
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
  // From here B differs from A just by being inactive, so the default lookups count 1 and the
  // search that is told to include inactive objects counts 2.
  b->SetActive(false);

  // A slash in the name walks down the hierarchy from parent to child.
  EXPECT_EQ(GameObject::Find("Root/A"), a);
  EXPECT_EQ(GameObject::Find("B"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Draggable").size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(GameObject::FindObjectsOfType<Probe>().size(), 1u);
  // Children keep the order in which they were attached, so A is at index 0 until B is moved to
  // the front.
  EXPECT_EQ(root->transform().GetChild(0), &a->transform());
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
  // Set before there is a parent, so this is a world position. SetParent must then work out a new
  // local position: the offset from the parent is (0, 0, 5), and undoing the parent's 90 degree
  // yaw turns it into (-5, 0, 0).
  child->transform().SetPosition({10, 0, 5});
  child->transform().SetParent(&parent->transform());
  Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  // The parent faces +X, so the child 5 units along world +Z is 5 units to its left.
  EXPECT_NEAR(child->transform().localPosition().x, -5, 1e-4);
  EXPECT_NEAR(parent->transform().forward().x, 1, 1e-5);
}

}  // namespace
}  // namespace eng::test
