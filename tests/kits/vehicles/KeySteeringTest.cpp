// Steering a person can hold on the keys: the wheel eases in and centres by itself, the lock
// narrows with speed so a few hundredths of a second of key time move the line by little, a
// yaw the wheels did not ask for is taken out again (the handbrake still swings the tail), and
// the chase camera shows the road seconds ahead at top speed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VehicleFixture.h"
#include "engine/physics/Camera.h"
#include "kits/vehicles/CarCamera.h"

namespace kits::test {
namespace {

float Heading(CarController* car) {
  eng::Vec3 f = car->transform().forward();
  return std::atan2(f.x, f.z) * eng::kRad2Deg;
}

class KeySteering : public VehicleTest {
 protected:
  /// A car on the player's keys, W held until it runs at `speed`.
  CarController* AtSpeed(float speed, CarPreset preset = CarPreset::RoadCar) {
    CarController* car = Car("Car", {0, 0, 0}, preset);
    Drive(car);
    h.RunSeconds(0.5);
    h.HoldKey("W", true);
    EXPECT_TRUE(h.RunUntil([&] { return car->ForwardSpeed() >= speed; }, 60 * 40));
    return car;
  }
  /// Sideways drift (metres) 2.5 s after a tap of `seconds` on D, throttle held.
  float DriftAfterTap(float speed, float seconds) {
    CarController* car = AtSpeed(speed);
    const float x0 = Position(car).x;
    h.HoldKey("D", true);
    h.RunSeconds(seconds);
    h.HoldKey("D", false);
    h.RunSeconds(2.5 - seconds);
    const float drift = Position(car).x - x0;
    h.HoldKey("W", false);
    eng::GameObject::Destroy(&car->gameObject());
    h.Step();
    return drift;
  }
};

TEST_F(KeySteering, TheWheelEasesInOverAQuarterSecondAndCentresFaster) {
  CarController* car = AtSpeed(5);
  h.HoldKey("D", true);
  int frames = 0;
  while (car->steer() < 0.999f && frames < 120) {
    h.Step();
    ++frames;
  }
  EXPECT_GE(frames / 60.0f, 0.2f);
  EXPECT_LE(frames / 60.0f, 0.3f);
  h.HoldKey("D", false);
  frames = 0;
  while (car->steer() > 0.001f && frames < 120) {
    h.Step();
    ++frames;
  }
  EXPECT_LE(frames / 60.0f, 0.16f);
}

// At speed the lock in reach of the keys asks the tyres for little more than half their grip:
// a tap 40 ms longer or shorter moves the line by well under a metre over the next 70 m, the
// car stops turning as soon as the key is let go, and its lock at a stand is the full one.
TEST_F(KeySteering, KeyTimeChangesTheLineByLittleAtSpeed) {
  CarController* still = Car("Still", {20, 0, 0});
  h.RunSeconds(0.5);
  EXPECT_NEAR(still->playerSteerLimit(), still->tuning.steerAngleLow, 0.5f);
  for (float speed : {18.0f, 28.0f}) {
    const float shortTap = DriftAfterTap(speed, 0.26f), tap = DriftAfterTap(speed, 0.30f),
                longTap = DriftAfterTap(speed, 0.34f);
    EXPECT_GT(tap, 1.0f) << speed;  // a tap still changes lanes
    EXPECT_LT(tap - shortTap, 1.2f) << speed;
    EXPECT_LT(longTap - tap, 1.2f) << speed;
  }
  CarController* car = AtSpeed(28);
  h.HoldKey("D", true);
  h.RunSeconds(0.4);
  h.HoldKey("D", false);
  h.RunSeconds(0.3);
  const float settled = Heading(car);
  h.RunSeconds(1.5);
  EXPECT_NEAR(Heading(car), settled, 0.3f);  // no yaw left over
}

// A knock that sets the car spinning at speed is taken out within half a second on the keys;
// with the handbrake held the tail is left to slide.
TEST_F(KeySteering, AKnockedTailIsCaughtUnlessTheHandbrakeIsHeld) {
  for (bool handbrake : {false, true}) {
    CarController* car = AtSpeed(20);
    if (handbrake) h.HoldKey("Space", true);
    const float before = Heading(car);
    eng::Vec3 w = car->chassis().angularVelocity();
    car->GetComponent<eng::Rigidbody>()->SetAngularVelocity(w + eng::Vec3{0, 3.0f, 0});
    h.RunSeconds(0.5);
    const float turned = std::fabs(Heading(car) - before);
    const float yaw = std::fabs(car->chassis().angularVelocity().y);
    if (handbrake) {
      EXPECT_GT(turned, 45.0f);
    } else {
      EXPECT_LT(turned, 30.0f);
      EXPECT_LT(yaw, 0.15f);
    }
    h.HoldKey("Space", false);
    h.HoldKey("W", false);
    eng::GameObject::Destroy(&car->gameObject());
    h.Step();
  }
}

// The brake stops the car in its lane even with the wheel turned; the handbrake with the same
// wheel swings it round.
TEST_F(KeySteering, TheBrakeStopsInLineAndTheHandbrakeSwingsTheTail) {
  float turned[2];
  for (int handbrake = 0; handbrake < 2; ++handbrake) {
    CarController* car = AtSpeed(20);
    h.HoldKey("W", false);
    const float before = Heading(car);
    h.HoldKey(handbrake ? "Space" : "S", true);
    h.HoldKey("D", true);
    h.RunUntil([&] { return std::fabs(car->ForwardSpeed()) < 1.0f; }, 60 * 6);
    turned[handbrake] = std::fabs(Heading(car) - before);
    h.HoldKey(handbrake ? "Space" : "S", false);
    h.HoldKey("D", false);
    eng::GameObject::Destroy(&car->gameObject());
    h.Step();
  }
  EXPECT_LT(turned[0], 70.0f);
  EXPECT_GT(turned[1], turned[0] + 50.0f);
}

// At top speed the chase camera aims about half a second of travel ahead, and what stands in
// the lane two seconds ahead is in the picture above the car's roof.
TEST_F(KeySteering, AtTopSpeedTheCameraShowsTheRoadTwoSecondsAhead) {
  CarController* car = AtSpeed(35);
  eng::GameObject* rig = eng::GameObject::Create("Rig");
  auto* camera = rig->AddComponent<eng::Camera>();
  rig->AddComponent<CarCamera>()->SetTarget(&car->gameObject());
  h.RunSeconds(2);
  const eng::Vec3 p = Position(car), f = car->transform().forward();
  const float v = car->ForwardSpeed();
  const eng::Vec3 hazard = camera->WorldToViewportPoint(p + f * (2 * v) + eng::Vec3{0, 0.5f, 0});
  const eng::Vec3 roof = camera->WorldToViewportPoint(p + eng::Vec3{0, 1.4f, 0});  // a road car's roof
  EXPECT_GT(hazard.z, 0);
  EXPECT_GT(hazard.y, roof.y + 0.15f);
  EXPECT_LT(hazard.y, 0.9f);
  EXPECT_NEAR(hazard.x, 0.5f, 0.05f);
  // The view's centre meets the road well ahead of the car.
  const eng::Vec3 aim = rig->transform().forward();
  ASSERT_LT(aim.y, 0);
  const float reach = -rig->transform().position().y / aim.y * std::hypot(aim.x, aim.z);
  const float ahead = reach - std::hypot(p.x - rig->transform().position().x, p.z - rig->transform().position().z);
  EXPECT_GT(ahead, 12.0f);
}

}  // namespace
}  // namespace kits::test
