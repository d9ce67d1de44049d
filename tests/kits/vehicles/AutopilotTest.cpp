// The autopilot drives a car round a closed loop and along a chain to its end, through the
// script step too; a missing path or vehicle is named once.
#include <cmath>

#include "VehicleFixture.h"

#include "engine/testing/ScriptRunner.h"
#include "kits/vehicles/Autopilot.h"

namespace kits::test {
namespace {

/// A path root with waypoints at `points` (children in order).
eng::GameObject* Path(const std::string& name, const std::vector<eng::Vec3>& points) {
  eng::GameObject* root = eng::GameObject::Create(name);
  for (size_t i = 0; i < points.size(); ++i) {
    eng::GameObject* p = eng::GameObject::Create("P" + std::to_string(i));
    p->transform().SetParent(&root->transform(), false);
    p->transform().SetPosition(points[i]);
  }
  return root;
}

// A rounded rectangle, 80 by 50 metres, driven clockwise seen from above.
const std::vector<eng::Vec3> kLoop = {{0, 0, 40},  {10, 0, 50}, {40, 0, 50}, {50, 0, 40}, {50, 0, 10},
                                      {40, 0, 0},  {10, 0, 0},  {0, 0, 10}};

TEST_F(VehicleTest, TheAutopilotGoesRoundAClosedLoopAndKeepsToTheWaypoints) {
  CarController* car = Car("Car", {0, 0, 5});
  Drive(car);
  eng::GameObject* loop = Path("Loop", kLoop);
  auto* ap = car->gameObject().AddComponent<Autopilot>();
  ap->speed = 14;
  ap->loop = true;
  ap->Begin(&loop->transform());
  h.HoldKey("S", true);  // the player's keys do nothing while the autopilot drives
  float farthest = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    eng::Vec3 p = Position(car);
    // Never far outside the rectangle of the waypoints.
    farthest = std::max({farthest, -p.x, p.x - 50, -p.z, p.z - 50});
    return ap->laps >= 2;
  }, 60 * 90));
  EXPECT_LT(farthest, 8.0f);
  EXPECT_FALSE(ap->finished);
  EXPECT_GT(car->ForwardSpeed(), 4.0f);
}

TEST_F(VehicleTest, TheScriptStepDrivesThePlayerVehicleToTheEndOfAChainAndStops) {
  CarController* car = Car("Car", {0, 0, 0});
  Drive(car);
  Path("Road", {{0, 0, 40}, {30, 0, 70}, {30, 0, 120}});
  eng::ScriptRunner runner(h);
  eng::ScriptResult r = runner.Run("autopilot @Road 16\nautopilot wait 60\nwait 3\n", "drive.script");
  ASSERT_TRUE(r.ok) << r.message;
  auto* ap = car->GetComponent<Autopilot>();
  ASSERT_NE(ap, nullptr);
  EXPECT_TRUE(ap->finished);
  EXPECT_LT(eng::Vec3::Distance(Position(car), {30, Position(car).y, 120}), 12.0f);
  EXPECT_NEAR(car->ForwardSpeed(), 0.0f, 0.5f);
  ASSERT_TRUE(runner.Run("autopilot stop\nhold W\nwait 2\n", "drive.script").ok);
  EXPECT_GT(car->ForwardSpeed(), 3.0f);  // the player has it back
}

// Parking: "park" stops the car on the last waypoint, not somewhere within reach of it;
// "reverse" backs it along the chain tail first, round a bend, without turning it round.
TEST_F(VehicleTest, TheAutopilotParksOnTheLastWaypointForwardsAndInReverse) {
  struct Case {
    const char* name;
    float x;  // each car on its own stretch of ground
    const char* step;
    std::vector<eng::Vec3> points;
    bool back;
  };
  const Case cases[] = {
      {"forward", 0, "autopilot @Bay0 6 park", {{0, 0, 20}, {4, 0, 32}, {4, 0, 40}}, false},
      {"reverse", 100, "autopilot @Bay1 4 reverse park", {{100, 0, -12}, {95, 0, -22}, {94, 0, -28}}, true},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarController* car = Car(std::string("Car") + c.name, {c.x, 0, 0}, CarPreset::ParkingCar);
    Drive(car);
    Path("Bay" + std::to_string(i++), c.points);
    eng::ScriptRunner runner(h);
    eng::ScriptResult r = runner.Run(std::string(c.step) + "\n", "park.script");
    ASSERT_TRUE(r.ok) << r.message;
    float wrongWay = 0;  // the fastest it went against the asked direction
    ASSERT_TRUE(h.RunUntil([&] {
      wrongWay = std::max(wrongWay, c.back ? car->ForwardSpeed() : -car->ForwardSpeed());
      return car->GetComponent<Autopilot>()->finished;
    }, 60 * 40));
    h.Step(120);
    eng::Vec3 p = Position(car), end = c.points.back();
    EXPECT_LT(std::hypot(p.x - end.x, p.z - end.z), 1.0f);
    EXPECT_NEAR(car->ForwardSpeed(), 0.0f, 0.2f);
    EXPECT_GT(car->transform().forward().z, 0.7f);  // facing the way it started
    EXPECT_LT(wrongWay, 0.6f);
  }
  eng::ScriptResult r = eng::ScriptRunner(h).Run("autopilot @Bay0 4 park reverse loop fast\n", "park.script");
  EXPECT_NE(r.message.find("[reverse] [park]"), std::string::npos) << r.message;
}

TEST_F(VehicleTest, BadAutopilotSetUpsAndStepsAreNamed) {
  eng::ScriptRunner runner(h);
  eng::ScriptResult r = runner.Run("autopilot @Nowhere\n", "bad.script");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("no object 'Nowhere'"), std::string::npos) << r.message;
  Path("Empty", {});
  CarController* car = Car("Car", {0, 0, 0});
  r = runner.Run("autopilot @Empty\n", "bad.script");
  EXPECT_NE(r.message.find("'Empty' has no waypoints"), std::string::npos) << r.message;
  r = runner.Run("autopilot @Loop\n", "bad.script");
  EXPECT_FALSE(r.ok);
  Path("Loop", kLoop);
  r = runner.Run("autopilot @Loop\n", "bad.script");
  EXPECT_NE(r.message.find("no vehicle is under the player's control"), std::string::npos) << r.message;
  r = runner.Run("autopilot @Loop fast\n", "bad.script");
  EXPECT_NE(r.message.find("expected 'autopilot @PATH"), std::string::npos) << r.message;

  auto* ap = car->gameObject().AddComponent<Autopilot>();
  ap->Begin(nullptr);
  h.Step(10);
  EXPECT_EQ(h.LogCount("Autopilot on 'Car' has no path to follow: it does nothing"), 1);
}

}  // namespace
}  // namespace kits::test
