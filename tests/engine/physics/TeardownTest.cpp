// A harness kept in a static lives until the program exits, past the engine-wide lists its
// scene's components leave when the scene is unloaded.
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
