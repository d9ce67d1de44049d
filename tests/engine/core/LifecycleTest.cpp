/*
 * Checks the order and timing of component callbacks through scene loading, activation, creation
 * in mid-frame and destruction. The tests build objects, advance frames through the harness, and
 * mostly compare the exact sequence that Probe components append to the shared Calls() list.
 * Update callbacks are logged only where a test turns on recordUpdates. Clearing the list between
 * phases leaves just the calls of the next one.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/testing/Harness.h"

namespace eng::test {
namespace {

class Lifecycle : public ::testing::Test {
 protected:
  // The list outlives a test, so it is emptied here. The harness member is already built when
  // SetUp runs, so calls logged during its construction are dropped too.
  void SetUp() override { Calls().clear(); }
  Harness h;
};

TEST_F(Lifecycle, SceneObjectsWakeThenStartBeforeTheFirstUpdate) {
  h.AddScene("S", [](Scene& s) {
    GameObject* a = GameObject::CreateIn(&s, "A");
    a->AddComponent<Probe>()->recordUpdates = true;
    GameObject* b = GameObject::CreateIn(&s, "B");
    b->AddComponent<Probe>();
    // B is switched off after its Probe was added, yet no B.Awake is expected: waking waits until
    // the scene function has returned.
    b->SetActive(false);
    return true;
  });
  ASSERT_TRUE(h.LoadScene("S"));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  Calls().clear();
  h.Step();  // 1/60 s: no fixed step yet
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Start", "A.Update", "A.LateUpdate"}));
  Calls().clear();
  // The total is about 0.033 s, past 0.02 but short of 0.04, so exactly one FixedUpdate is
  // expected, ahead of Update.
  h.Step();  // 2/60 s passes the first 0.02 s fixed step
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ActivationRunsAwakeOnceAndEnableEachTime) {
  GameObject* go = GameObject::Create("X");
  go->SetActive(false);
  go->AddComponent<Probe>();
  EXPECT_TRUE(Calls().empty()) << "an inactive object does not wake up";
  go->SetActive(true);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"X.Awake", "X.OnEnable", "X.OnDisable", "X.OnEnable"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenAndDisabledComponentsStayQuiet) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform().SetParent(&parent->transform());
  auto* probe = child->AddComponent<Probe>();
  probe->recordUpdates = true;
  h.Step();
  Calls().clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  h.Step();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"C.OnDisable"}));
  Calls().clear();
  // The component's own switch goes off while the parent is inactive, so reactivating the parent
  // alone must not enable it.
  probe->SetEnabled(false);
  parent->SetActive(true);
  h.Step();
  EXPECT_TRUE(Calls().empty());
  // Awake and Start ran in the first part of the test, so enabling again brings OnEnable without
  // them.
  probe->SetEnabled(true);
  h.Step();
  std::erase(Calls(), "C.FixedUpdate");  // whether a fixed step falls in this frame does not matter here
  EXPECT_EQ(Calls(), (std::vector<std::string>{"C.OnEnable", "C.Update", "C.LateUpdate"}));
}

/// Creates a probe object during its own Update.
class Spawner : public Component {
 public:
  void Update() override {
    // Update runs again in the second step; without this guard another object would be created
    // there and add its own calls.
    if (spawned) return;
    spawned = true;
    GameObject* go = GameObject::Create("Spawned");
    go->AddComponent<Probe>()->recordUpdates = true;
  }
  bool spawned = false;
};

TEST_F(Lifecycle, ObjectCreatedMidFrameStartsBeforeItsFirstUpdateInTheNextFrame) {
  GameObject::Create("Spawner")->AddComponent<Spawner>();
  h.Step();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Spawned.Awake", "Spawned.OnEnable"}))
      << "no Update and no LateUpdate before Start";
  Calls().clear();
  h.Step();
  // Guards the index below. Just the first entry is compared, since the calls after Start may
  // include a fixed step.
  ASSERT_GE(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0], "Spawned.Start");
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("D");
  auto* probe = go->AddComponent<Probe>();
  Ref<GameObject> ref(go);
  Ref<Probe> probeRef(probe);
  // After the next step the raw pointers dangle, so the checks go through the Refs, which test
  // false once their target is gone.
  GameObject::Destroy(go);
  EXPECT_TRUE(ref) << "still alive until the end of the frame";
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(Calls().back(), "D.OnDestroy");
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledTime) {
  Ref<GameObject> ref(GameObject::Create("Later"));
  GameObject::Destroy(ref.Get(), 0.5f);
  h.RunSeconds(0.4);
  EXPECT_TRUE(ref);
  Time::SetTimeScale(0);
  h.RunSeconds(1.0);
  EXPECT_TRUE(ref) << "paused time does not count";
  Time::SetTimeScale(1);
  // Scaled time reaches 0.4 + 0 + 0.15 = 0.55 s, past the 0.5 s delay.
  h.RunSeconds(0.15);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace eng::test
