// Rigid bodies: constraints, the kinematic switch, forces, compound bodies and the transform
// sync in both directions.
#include "PhysicsFixture.h"

namespace eng::test {
namespace {

// Checks how a rigid body answers to constraints, forces, the kinematic switch, child colliders
// and its own removal. Each test builds boxes, attaches a body, runs the engine for a set time and
// compares the transform or velocity with a value worked out by hand. Scripts and tests write to
// the body or the transform, the steps move the body, and the result is read back from the
// transform, so most checks cover the sync as well as the motion. Where something must not move,
// the comparison is exact; where it moves, a tolerance absorbs the stepping.
class Bodies : public PhysicsTest {};

struct AxisCase {
  const char* name;
  // 0, 1 or 2 for x, y or z; it indexes both the flag table and the position's components.
  int freeAxis;
};

class FreezeAllButOne : public PhysicsTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(FreezeAllButOne, APushedBodyStaysOnItsAxis) {
  using RC = RigidbodyConstraints;
  const int axis = GetParam().freeAxis;
  const RC freePos[3] = {RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ};
  GameObject* car = Box("Car", {1, 2, 3});
  // Gravity stays on, so a frozen Y has to hold against it as well as against the pushes.
  Rigidbody* rb = Body(car);
  // Clears one position flag out of the full set. With axis 1 the body may move along Y only, and
  // all three rotations stay frozen.
  rb->SetConstraints(RC::FreezeAll & ~freePos[axis]);
  Steps(1);
  rb->AddForce({2, 2, 2}, ForceMode::Impulse);
  rb->AddTorque({5, 5, 5}, ForceMode::Impulse);
  // A ball strikes it at an angle, too.
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({-1, 0, 1});
  ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
  // The ball starts 2 short of the car on each axis, so a velocity of (6, 6, 6) aims it at the
  // car's starting centre. Without gravity it flies straight.
  Body(ball, false, false)->SetVelocity(Vec3{2, 2, 2} * 3.0f);
  h.RunSeconds(1);

  Vec3 start{1, 2, 3};
  Vec3 p = car->transform().position();
  // Frozen axes are compared exactly, because even a tiny drift per step would add up over a long
  // game.
  for (int i = 0; i < 3; ++i) {
    if (i == axis) EXPECT_GT(std::fabs(p[i] - start[i]), 0.1f) << "moves along its free axis " << i;
    else EXPECT_EQ(p[i], start[i]) << "axis " << i << " is frozen";
  }
  EXPECT_EQ(car->transform().rotation(), Quat::Identity());
  EXPECT_EQ(rb->angularVelocity(), Vec3{});
}

INSTANTIATE_TEST_SUITE_P(Axes, FreezeAllButOne,
                         ::testing::Values(AxisCase{"X", 0}, AxisCase{"Y", 1}, AxisCase{"Z", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, SwitchingKinematicOnStopsTheBodyAtOnceWhereItIs) {
  GameObject* car = Box("Car", {0, 0, 0});
  Rigidbody* rb = Body(car, false, false);
  rb->SetVelocity({5, 0, 0});
  h.RunSeconds(0.5);
  Vec3 before = car->transform().position();
  // 5 m/s for 0.5 s gives 2.5 m; the tolerance is a little more than the 0.1 m covered in one
  // physics step.
  EXPECT_NEAR(before.x, 2.5f, 0.15f);
  rb->SetIsKinematic(true);
  // Read before any further step: the switch itself clears the velocity.
  EXPECT_EQ(rb->velocity(), Vec3{});
  EXPECT_EQ(rb->position(), before) << "the body keeps its pose";
  h.RunSeconds(0.5);
  EXPECT_EQ(car->transform().position(), before);
  rb->SetVelocity({5, 0, 0});
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);
  h.RunSeconds(0.2);
  EXPECT_EQ(car->transform().position(), before) << "forces do not move a kinematic body";

  // Gravity was off until now. It is turned on before the switch back so that the body has
  // something to make it fall.
  rb->SetUseGravity(true);
  rb->SetIsKinematic(false);
  EXPECT_FALSE(rb->IsSleeping()) << "switching back wakes it";
  // Neither the speed from before the switch nor the pushes made while kinematic come back; the
  // unchanged x at the end confirms it.
  EXPECT_EQ(rb->velocity(), Vec3{});
  h.RunSeconds(0.5);
  EXPECT_LT(car->transform().position().y, -0.5f) << "and gravity takes it";
  EXPECT_NEAR(car->transform().position().x, before.x, 1e-4f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  Vec3 push;
  Vec3 expected;  // velocity after one fixed step, for a body of mass 2
};

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, ChangeVelocityByModeAndMass) {
  GameObject* go = Box("Crate", {0, 0, 0});
  Rigidbody* rb = Body(go, false, false);
  // A mass other than 1 tells the modes apart: Force and Impulse are divided by it, Acceleration
  // and VelocityChange are not.
  rb->SetMass(2);
  rb->SetAngularDrag(0);
  Steps(1);
  rb->AddForce(GetParam().push, GetParam().mode);
  // One physics step exactly: step frames until the fixed time advances once.
  Vec3 v0 = rb->velocity();
  // A frame is shorter than a physics step, so one may pass without a change in velocity. The
  // guard ends the loop after five frames if no change comes.
  int guard = 0;
  while (rb->velocity() == v0 && guard++ < 5) h.Step();
  Vec3 v = rb->velocity();
  EXPECT_NEAR(v.x, GetParam().expected.x, 1e-4f);
  EXPECT_NEAR(v.y, GetParam().expected.y, 1e-4f);
  EXPECT_NEAR(v.z, GetParam().expected.z, 1e-4f);
}

// Acceleration gives 50 x 0.02 = 1, Impulse 6 / 2 = 3, and VelocityChange is taken over as it is,
// with neither mass nor time.
INSTANTIATE_TEST_SUITE_P(
    Modes, Forces,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, {100, 0, 0}, {1, 0, 0}},  // 100 / 2 x 0.02
                      ForceCase{"Acceleration", ForceMode::Acceleration, {0, 50, 0}, {0, 1, 0}},
                      ForceCase{"Impulse", ForceMode::Impulse, {0, 0, 6}, {0, 0, 3}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, {4, 0, 0}, {4, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, MotionAskedForBeforeTheFirstStepIsKept) {
  // Scripts set velocities in Awake or Start, before the world has built the body.
  GameObject* go = Box("Shot", {0, 0, 0});
  Rigidbody* rb = Body(go, false, false);
  rb->AddForce({0, 0, 10}, ForceMode::Impulse);
  // The impulse shows in the velocity at once, with no step run: 10 on the default mass gives 10
  // m/s.
  EXPECT_EQ(rb->velocity(), (Vec3{0, 0, 10}));
  h.RunSeconds(1);
  // 10 m/s for 1 s; the tolerance of 0.2 is the distance covered in one physics step.
  EXPECT_NEAR(go->transform().position().z, 10.0f, 0.2f);
}

TEST_F(Bodies, CollidersOnChildrenMakeOneBodyThatLandsOnItsParts) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* truck = GameObject::Create("Truck");
  truck->transform().SetPosition({0, 4, 0});
  Body(truck);
  GameObject* cargo = Box("Cargo", {0, 5, 0}, {1, 1, 1});  // 1 above the body's origin
  // The part is placed in the world first and parented afterwards. The final heights, 1 apart,
  // come out right only if parenting keeps its world position.
  cargo->transform().SetParent(&truck->transform());
  GameObject* cab = Box("Cab", {2, 5, 0}, {1, 1, 1});
  cab->transform().SetParent(&truck->transform());
  h.RunSeconds(2);
  // Parts' bottoms at 0.5 above the origin reach the ground: origin at -0.5.
  EXPECT_NEAR(truck->transform().position().y, -0.5f, 0.03f);
  EXPECT_NEAR(cargo->transform().position().y, 0.5f, 0.03f) << "children move with their body";
  EXPECT_EQ(cargo->GetComponent<Collider>()->attachedRigidbody(), truck->GetComponent<Rigidbody>());
}

TEST_F(Bodies, ScaleOfTheTransformScalesTheCollider) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* big = Box("Big", {0, 5, 0});
  big->transform().SetLocalScale({2, 2, 2});
  Body(big);
  h.RunSeconds(2);
  // A unit box at scale 2 is 2 m high, so its centre rests 1 above the ground.
  EXPECT_NEAR(big->transform().position().y, 1.0f, 0.03f);
  EXPECT_NEAR(big->GetComponent<Collider>()->bounds().extents.x, 1.0f, 1e-3f);
}

TEST_F(Bodies, AKinematicBodySweptByMovePositionPushesDynamicBodies) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* pusher = Box("Pusher", {0, 0.5f, 0}, {1, 1, 4});
  Rigidbody* rb = Body(pusher, true);
  GameObject* crate = Box("Crate", {2, 0.5f, 0});
  Body(crate);
  struct Sweep : Component {
    // Each target starts from the body's own position, so the steps add up to 3 m/s, or 6 m in the
    // 2 s run.
    void FixedUpdate() override { body->MovePosition(body->position() + Vec3{3, 0, 0} * Time::deltaTime()); }
    Rigidbody* body = nullptr;
  };
  // The pointer is set before any frame runs, since FixedUpdate uses it without a null check.
  pusher->AddComponent<Sweep>()->body = rb;
  h.RunSeconds(2);
  EXPECT_NEAR(pusher->transform().position().x, 6.0f, 0.1f) << "the transform follows the body";
  // The crate starts at x 2 with a gap of 1 to the pusher, so it can only get this far by being
  // pushed.
  EXPECT_GT(crate->transform().position().x, 6.3f) << "the crate was pushed ahead";
}

TEST_F(Bodies, RemovingABodyLeavesItsCollidersStaticWhereTheyAre) {
  GameObject* crate = Box("Crate", {0, 5, 0});
  Rigidbody* rb = Body(crate);
  h.RunSeconds(0.5);
  float y = crate->transform().position().y;
  // Destroys the component alone; the crate and its collider stay in the scene.
  GameObject::Destroy(rb);
  h.RunSeconds(0.5);
  EXPECT_EQ(crate->transform().position().y, y);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 20, 0}, Vec3::Down(), hit));
  // The collider's top is half a unit above the height at which the crate stopped, and the hit no
  // longer names a body.
  EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
}

}  // namespace
}  // namespace eng::test
