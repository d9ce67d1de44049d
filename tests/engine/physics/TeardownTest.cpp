// A harness kept in a static lives until the program exits, past the engine-wide lists its
// scene's components leave when the scene is unloaded (cameras, tweens, routines' frames).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/RegisterEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tween.h"

namespace eng::test {
namespace {

/// Waits in a routine for longer than the program runs.
class Waiting : public Component {
 public:
  void Start() override { StartCoroutine(Wait()); }
  Coroutine Wait() { co_await WaitForSeconds(1000.0f); }
};

TEST(Teardown, AHarnessDestroyedAtExitUnloadsItsSceneCleanly) {
  // A fresh process runs the statement, so the lists are first made after the harness.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RegisterEngineTypes();
        static Harness h;
        h.AddScene("View", [](Scene& s) {
          GameObject* go = GameObject::CreateIn(&s, "Main Camera");
          go->SetTag("MainCamera");
          go->AddComponent<Camera>();
          go->AddComponent<NavMeshSurface>();
          go->AddComponent<Waiting>();
          Tweens::Move(go->transform(), {0, 0, 10}, 5);
          return true;
        });
        if (!h.LoadScene("View")) std::exit(3);
        h.Step(2);
        if (!Camera::main()) std::exit(4);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace eng::test
