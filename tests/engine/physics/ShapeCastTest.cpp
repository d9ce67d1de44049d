// Sphere and capsule sweeps: how far a shape travels before it touches, leaving out the
// mover's own colliders and, unless asked, triggers.
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"

namespace eng::test {
namespace {

class ShapeCasts : public PhysicsTest {};

TEST_F(ShapeCasts, ASweptShapeStopsWhereItTouchesAndPassesItsOwnCollidersAndTriggers) {
  Box("Wall", {0, 1, 10}, {4, 2, 1});          // face at z = 9.5
  Box("Zone", {0, 1, 5}, {4, 2, 1}, true);      // a trigger in the way
  GameObject* mover = GameObject::Create("Mover");
  mover->transform().SetPosition({0, 1, 0});
  mover->AddComponent<CapsuleCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::kDefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore, &mover->transform()));
  EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  EXPECT_NEAR(hit.normal.z, -1, 0.01f);
  // Without leaving itself out the mover is hit first; asked to, the trigger is.
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::kDefaultRaycastLayers,
                                  QueryTriggerInteraction::Collide, &mover->transform()));
  EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
  // A lying capsule 3 m wide catches the wall's edge that a thin sphere passes beside.
  EXPECT_FALSE(Physics::SphereCast({3, 1, 0}, 0.3f, {0, 0, 1}, hit, 100));
  ASSERT_TRUE(Physics::CapsuleCast({1.5f, 1, 0}, {4.5f, 1, 0}, 0.3f, {0, 0, 1}, hit, 100));
  EXPECT_NEAR(hit.distance, 9.2f, 0.02f);
  // Bounded sweeps stop at their length.
  EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, hit, 8.5f, Physics::kDefaultRaycastLayers,
                                   QueryTriggerInteraction::Ignore, &mover->transform()));
}

}  // namespace
}  // namespace eng::test
