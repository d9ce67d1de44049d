// 2D physics: triggers and contacts in the XY plane, constraints, polygons, and a car on
// motor-driven wheel joints.
#include "PhysicsFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace eng::test {
namespace {

/// Records 2D callbacks as "<Callback>:<other object>".
class Probe2D : public Component {
 public:
  void OnTriggerEnter2D(Collider2D& o) override { log.push_back("TriggerEnter2D:" + o.gameObject().name()); }
  // Stays are counted, not logged, so that the log holds just enters and exits and can be compared
  // as a whole.
  void OnTriggerStay2D(Collider2D&) override { ++stays; }
  void OnTriggerExit2D(Collider2D& o) override { log.push_back("TriggerExit2D:" + o.gameObject().name()); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    log.push_back("CollisionEnter2D:" + c.gameObject().name());
    // The contact count is checked before contact 0 is read. Both values keep what the latest
    // enter delivered.
    if (c.contactCount() > 0) normal = c.GetContact(0).normal;
    relative = c.relativeVelocity();
  }
  void OnCollisionExit2D(const Collision2D& c) override { log.push_back("CollisionExit2D:" + c.gameObject().name()); }
  std::vector<std::string> log;
  int stays = 0;
  Vec2 normal, relative;
};

class Physics2DTests : public PhysicsTest {
 protected:
  // Makes a collider without a body, which stays where it is. Tests that want it to move add a
  // Rigidbody2D afterwards.
  static GameObject* Box2D(const std::string& name, Vec2 p, Vec2 size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition({p.x, p.y, 0});
    auto* c = go->AddComponent<BoxCollider2D>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return go;
  }
};

// Puts listeners on both objects, because the trigger and the body that falls into it must each
// hear of the other, although only the crate has a Rigidbody2D.
TEST_F(Physics2DTests, ABodyFallingIntoATriggerFiresIt) {
  GameObject* land = Box2D("Land", {0, 0}, {10, 2}, true);
  land->SetTag("Land");
  auto* landProbe = land->AddComponent<Probe2D>();
  GameObject* crate = Box2D("Crate", {0, 5}, {1, 1});
  crate->AddComponent<Rigidbody2D>();
  // Reacts by tag, as game code would, and counts so that a repeated enter would show.
  struct Dropping : Component {
    void OnTriggerEnter2D(Collider2D& other) override {
      if (other.CompareTag("Land")) ++landed;
    }
    int landed = 0;
  };
  auto* dropping = crate->AddComponent<Dropping>();
  auto* crateProbe = crate->AddComponent<Probe2D>();
  h.RunSeconds(1.2);
  EXPECT_EQ(dropping->landed, 1);
  EXPECT_EQ(landProbe->log.front(), "TriggerEnter2D:Crate");
  EXPECT_GT(crateProbe->stays, 0);
  h.RunSeconds(1.5);
  // The trigger's lower side is at y = -1 and the crate is 1 tall, so it has left once its centre
  // is below -1.5. Being under -2 means the exit in the next check is due.
  EXPECT_LT(crate->transform().position().y, -2.0f) << "a trigger holds nothing up";
  EXPECT_EQ(crateProbe->log, (std::vector<std::string>{"TriggerEnter2D:Land", "TriggerExit2D:Land"}));
}

TEST_F(Physics2DTests, ASolidContactStopsTheBodyAndReportsTheGround) {
  Box2D("Ground", {0, -0.5f}, {20, 1});
  GameObject* crate = Box2D("Crate", {0, 3}, {1, 1});
  crate->AddComponent<Rigidbody2D>();
  auto* probe = crate->AddComponent<Probe2D>();
  h.RunSeconds(2);
  // The exact list also rules out an exit or a second enter, so the crate must settle without
  // losing contact.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"CollisionEnter2D:Ground"}));
  EXPECT_NEAR(probe->normal.y, 1.0f, 1e-3f) << "from the ground towards the crate";
  // The velocity is the other object's minus the crate's own: the ground is still and the crate
  // moves down, which makes y positive.
  EXPECT_GT(probe->relative.y, 5.0f) << "the ground comes up at the falling crate";
  // The ground's top is at y = 0 and the crate's half height is 0.5. The tolerance leaves room for
  // a slight overlap at rest.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  crate->SetActive(false);
  crate->SetActive(true);
  h.RunSeconds(0.1);
  EXPECT_EQ(probe->log.size(), 2u) << "coming back on the ground is a new contact (no exit heard while off)";
}

TEST_F(Physics2DTests, FrozenAxesHoldAgainstPushes) {
  GameObject* slider = Box2D("Slider", {1, 2}, {1, 1});
  auto* rb = slider->AddComponent<Rigidbody2D>();
  // The flags combine as bits. X stays free so that the test also shows that motion on it goes on.
  rb->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
  rb->SetVelocity({3, 4});
  rb->SetAngularVelocity(90);
  h.RunSeconds(1);
  // Starting at 1 with speed 3 for one second gives 4.
  EXPECT_NEAR(slider->transform().position().x, 4.0f, 0.1f);
  // Compared exactly: a frozen axis isn't pulled back after moving, it doesn't move at all, in
  // spite of the upward velocity set above.
  EXPECT_EQ(slider->transform().position().y, 2.0f);
  EXPECT_NEAR(rb->rotation(), 0.0f, 1e-4f);
}

TEST_F(Physics2DTests, ConcavePolygonsRestOnTheirOutline) {
  Box2D("Ground", {0, -0.5f}, {20, 1});
  GameObject* ell = GameObject::Create("Ell");
  ell->transform().SetPosition({0, 3, 0});
  auto* poly = ell->AddComponent<PolygonCollider2D>();
  // An L lying on its back: 3 wide, 1 tall, with a 1 x 1 post on the left.
  ASSERT_TRUE(poly->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}}));
  // A refused outline returns false and leaves the L in place; the resting height and the ray
  // below depend on that.
  EXPECT_FALSE(poly->SetPoints({{0, 0}, {1, 1}}));
  EXPECT_TRUE(h.LogContains("an outline needs three or more points"));
  ell->AddComponent<Rigidbody2D>();
  h.RunSeconds(3);
  EXPECT_NEAR(ell->transform().position().y, 0.0f, 0.05f);
  // The ray starts from the body's current x, as it may have shifted while landing. Local x = 2.5
  // is over the low arm, whose top is at 1. A convex hull would slope from (1,2) to (3,1) and be
  // hit at 1.25, outside the tolerance.
  RaycastHit2D hit = Physics2D::Raycast({ell->transform().position().x + 2.5f, 10}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, poly) << "the notch of the L is open: the ray meets its low arm";
  EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
}

/// A side-view car: chassis on two motor-driven wheels.
struct Car {
  // The joints sit on the chassis, rear wheel first, in the order in which BuildCar makes them.
  GameObject* chassis;
  std::vector<WheelJoint2D*> joints;
};

// Heights are chosen so that the car starts at rest on a road whose top is y = 0: wheels of radius
// 0.5 centred at 0.5, and a chassis box whose underside is at 1.2 - 0.3 = 0.9.
Car BuildCar(float motorSpeed) {
  Car car;
  car.chassis = GameObject::Create("Chassis");
  car.chassis->transform().SetPosition({0, 1.2f, 0});
  car.chassis->AddComponent<BoxCollider2D>()->SetSize({3, 0.6f});
  car.chassis->AddComponent<Rigidbody2D>()->SetMass(2);
  for (float x : {-1.1f, 1.1f}) {
    GameObject* wheel = GameObject::Create(x < 0 ? "RearWheel" : "FrontWheel");
    wheel->transform().SetPosition({x, 0.5f, 0});
    auto* circle = wheel->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    circle->SetFriction(1.0f);
    wheel->AddComponent<Rigidbody2D>()->SetMass(0.5f);
    auto* joint = car.chassis->AddComponent<WheelJoint2D>();
    // The wheel needs its Rigidbody2D by now, since the joint is handed the result of this lookup.
    joint->SetConnectedBody(wheel->GetComponent<Rigidbody2D>());
    // The anchor is local to the chassis: 1.2 - 0.7 = 0.5 puts it at the wheel's centre, so the
    // joint doesn't start out stretched.
    joint->SetAnchor({x, -0.7f});
    joint->SetUseMotor(true);
    joint->SetMotor({motorSpeed, 1000});
    car.joints.push_back(joint);
  }
  return car;
}

TEST_F(Physics2DTests, AMotorDrivenWheelJointCarMovesForwardAndStopsAtTheFinish) {
  Box2D("Road", {0, -0.5f}, {200, 1});
  GameObject* finish = Box2D("Finish", {12, 2}, {1, 4}, true);
  finish->SetTag("Finish");
  Car car = BuildCar(720);
  struct Driver : Component {
    void OnTriggerEnter2D(Collider2D& other) override {
      if (!other.CompareTag("Finish")) return;
      ++finished;
      // Goes through all the joints on the chassis, so both wheels lose their drive at once.
      for (auto* j : gameObject().GetComponents<WheelJoint2D>()) j->SetUseMotor(false);
    }
    int finished = 0;
  };
  auto* driver = car.chassis->AddComponent<Driver>();
  h.RunSeconds(4.5);
  float x = car.chassis->transform().position().x;
  // The finish begins at x = 11.5 and the chassis reaches 1.5 ahead of its centre, so the trigger
  // fires at about x = 10 and the car must roll on a little from there.
  EXPECT_GT(x, 10.5f) << "a positive motor speed rolls the car towards +X";
  EXPECT_EQ(driver->finished, 1);
  // The motors are off by this time, so this is the speed the wheel still has from rolling.
  EXPECT_GT(car.joints[0]->jointSpeed(), 100.0f) << "the wheels were turning forwards";
  // The car sits upright on its wheels, not on its chassis.
  EXPECT_GT(car.chassis->transform().position().y, 0.9f);
  // Height alone wouldn't reveal a chassis that leans on its wheels, so the tilt is limited in
  // either direction.
  EXPECT_LT(std::fabs(car.chassis->GetComponent<Rigidbody2D>()->rotation()), 15.0f);
}

// The same car with the sign turned round. There is no finish here, so the motors drive for the
// whole run.
TEST_F(Physics2DTests, ANegativeMotorSpeedBacksTheCarUp) {
  Box2D("Road", {0, -0.5f}, {200, 1});
  Car car = BuildCar(-720);
  h.RunSeconds(3);
  EXPECT_LT(car.chassis->transform().position().x, -3.0f);
}

// The object has neither a body of its own nor a connected one. The run has to carry on
// regardless, with the log as the only sign.
TEST_F(Physics2DTests, AJointWithoutItsBodiesIsReportedNotBuilt) {
  GameObject* go = GameObject::Create("Lonely");
  go->AddComponent<WheelJoint2D>();
  h.RunSeconds(0.1);
  EXPECT_TRUE(h.LogContains("WheelJoint2D on 'Lonely' needs an active Rigidbody2D"));
  EXPECT_EQ(h.LogCount("WheelJoint2D on 'Lonely'"), 1) << "once, not every step";
}

}  // namespace
}  // namespace eng::test
