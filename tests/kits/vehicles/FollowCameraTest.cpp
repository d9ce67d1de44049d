// The follow-camera base: stays behind a moving target, swings round when it turns, is pulled
// in by a wall between it and the target, and names a missing target once.
#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "kits/RegisterKits.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/Harness.h"
#include "kits/vehicles/FollowCamera.h"
#include "kits/vehicles/RegisterVehicles.h"

namespace kits {
namespace {

class TransformCamera : public FollowCamera {
 public:
  eng::Transform* FollowTarget() const override { return target.Get(); }
  eng::Ref<eng::Transform> target;
};

class FollowCameraTest : public ::testing::Test {
 protected:
  FollowCameraTest() : h(Options()) {
    targetObject = eng::GameObject::Create("Target");
    targetObject->AddComponent<eng::BoxCollider>()->SetSize({2, 1.5f, 4});  // its own body: ignored
    cam = eng::GameObject::Create("Rig")->AddComponent<TransformCamera>();
  }
  static eng::HarnessOptions Options() {
    eng::RegisterEngineTypes();
    RegisterKitTypes();
    return {};
  }
  eng::Harness h;
  eng::GameObject* targetObject = nullptr;
  TransformCamera* cam = nullptr;
};

TEST_F(FollowCameraTest, StaysBehindAMovingTargetAndSwingsRoundWhenItTurns) {
  cam->target = &targetObject->transform();
  for (int i = 0; i < 120; ++i) {
    targetObject->transform().SetPosition({0, 0, i * 0.25f});  // 15 m/s along +Z
    h.Step();
  }
  eng::Vec3 behind = targetObject->transform().position() - cam->transform().position();
  EXPECT_GT(behind.z, 5.0f);
  EXPECT_NEAR(behind.x, 0.0f, 0.01f);
  EXPECT_LT(cam->transform().position().y - targetObject->transform().position().y, 4.0f);
  EXPECT_GT(eng::Vec3::Dot(cam->transform().forward(), {0, 0, 1}), 0.9f);
  EXPECT_FALSE(cam->pulledIn());

  targetObject->transform().SetRotation(eng::Quat::Euler(0, 90, 0));  // now faces +X
  h.Step();
  EXPECT_LT(cam->transform().position().x, targetObject->transform().position().x - 0.01f);  // on its way round
  h.RunSeconds(3);
  behind = targetObject->transform().position() - cam->transform().position();
  EXPECT_GT(behind.x, 5.0f);
  EXPECT_NEAR(behind.z, 0.0f, 0.2f);
}

TEST_F(FollowCameraTest, AWallBehindTheTargetPullsTheCameraIn) {
  cam->target = &targetObject->transform();
  h.Step();
  float free = cam->currentDistance();
  eng::GameObject* wall = eng::GameObject::Create("Wall");
  wall->transform().SetPosition({0, 2, -3.5f});
  wall->AddComponent<eng::BoxCollider>()->SetSize({20, 8, 0.5f});
  h.Step();
  EXPECT_TRUE(cam->pulledIn());
  EXPECT_LT(cam->currentDistance(), free);
  // On the target's side of the wall: nothing stands between the camera and the target.
  EXPECT_GT(cam->transform().position().z, -3.25f);
  eng::GameObject::Destroy(wall);
  h.RunSeconds(4);
  EXPECT_FALSE(cam->pulledIn());
  EXPECT_NEAR(cam->currentDistance(), free, 0.05f);
}

TEST_F(FollowCameraTest, AMissingTargetIsNamedOnceAndTheCameraStays) {
  cam->transform().SetPosition({1, 2, 3});
  h.Step(10);
  EXPECT_EQ(h.LogCount("Follow camera on 'Rig' has no target to follow"), 1);
  EXPECT_EQ(cam->transform().position(), eng::Vec3(1, 2, 3));
}

}  // namespace
}  // namespace kits
