// The car kit on real physics: acceleration, braking, a steady circle, walls at top speed,
// forbidden control, the player-vehicle operations, presets, and broken set-ups.
#include <cmath>

#include "VehicleFixture.h"

#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "kits/vehicles/SkidEffects.h"
#include "engine/core/Application.h"
#include "engine/core/Graphics.h"
#include "engine/media/LineRenderer.h"

namespace kits::test {
namespace {

// One car goes through the whole run in order: settle, pull away, reach its top speed, brake, then
// rest. Each stage starts from the state the last one left, so the key changes and waits can't be
// reordered.
TEST_F(VehicleTest, ACarAcceleratesTowardsItsTopSpeedAndBrakesToAStop) {
  CarController* car = Car("Car", {0, 0, 0});
  Drive(car);
  h.RunSeconds(1);  // settles on its springs
  EXPECT_NEAR(car->ForwardSpeed(), 0.0f, 0.2f);
  h.HoldKey("W", true);
  h.RunSeconds(4);
  float after4 = car->ForwardSpeed();
  EXPECT_GT(after4, 12.0f);  // about 0-100 km/h in eight seconds
  EXPECT_LT(after4, 25.0f);
  h.RunSeconds(20);
  // The band scales with the tuning: a maxSpeed of 50 would accept speeds between 40 and 51.
  EXPECT_GT(car->ForwardSpeed(), 0.8f * car->tuning.maxSpeed);
  EXPECT_LT(car->ForwardSpeed(), 1.02f * car->tuning.maxSpeed);
  EXPECT_GE(car->gear(), 4);
  EXPECT_NEAR(Position(car).x, 0.0f, 1.0f);  // straight on
  EXPECT_TRUE(std::fabs(car->transform().up().y) > 0.98f);

  h.HoldKey("W", false);
  h.HoldKey("S", true);
  float from = Position(car).z;
  // Speed and position are sampled before any braked step runs, so both belong to the start of the
  // stop. Entering at 40 m/s, the car must halt in roughly 73 to 133 m.
  float v0 = car->ForwardSpeed();
  // The wait ends at 0.3 rather than at zero because a brake key still held at a standstill makes
  // the car reverse. The limit is 20 seconds at 60 steps a second, and the distance would mean
  // nothing if the car had not stopped.
  ASSERT_TRUE(h.RunUntil([&] { return car->ForwardSpeed() < 0.3f; }, 60 * 20));
  float distance = Position(car).z - from;
  // At 0.7 to 1.1 g of braking, the distance v^2 / 2a.
  EXPECT_GT(distance, v0 * v0 / (2 * 11.0f));
  EXPECT_LT(distance, v0 * v0 / (2 * 6.0f));
  h.HoldKey("S", false);
  h.RunSeconds(2);
  EXPECT_NEAR(car->ForwardSpeed(), 0.0f, 0.3f);
}

TEST_F(VehicleTest, BrakeHeldAtAStandReversesAndThrottleStopsTheReverse) {
  CarController* car = Car("Car", {0, 0, 0});
  Drive(car);
  h.HoldKey("Down", true);
  h.RunSeconds(3);
  EXPECT_LT(car->ForwardSpeed(), -3.0f);
  // reverseSpeed is a positive size while backward speed is negative, hence the sign. A value of
  // 10 allows down to -10.5.
  EXPECT_GE(car->ForwardSpeed(), -car->tuning.reverseSpeed - 0.5f);
  EXPECT_EQ(car->gear(), -1);
  h.HoldKey("Down", false);
  // Within these two seconds the throttle has to cancel the backward motion and then move the car
  // forward.
  h.HoldKey("Up", true);
  h.RunSeconds(2);
  EXPECT_GT(car->ForwardSpeed(), 0.0f);
}

TEST_F(VehicleTest, FullLockAtLowSpeedDrivesACircleOfPlausibleRadius) {
  CarController* car = Car("Car", {0, 0, 0});
  Drive(car);
  h.HoldKey("D", true);
  h.HoldKey("W", true);
  h.RunSeconds(1.0);
  h.HoldKey("W", false);  // coast round at a walking pace
  eng::Vec3 minP = Position(car), maxP = minP;
  float startYaw = car->transform().eulerAngles().y;
  float turned = 0, lastYaw = startYaw;
  for (int i = 0; i < 60 * 12; ++i) {
    h.Step();
    // Three times a second the throttle is pressed below 5 m/s and released otherwise, which holds
    // the speed near 5 for the whole circle.
    if (i % 20 == 0) h.HoldKey("W", car->ForwardSpeed() < 5.0f);
    eng::Vec3 p = Position(car);
    minP = {std::min(minP.x, p.x), 0, std::min(minP.z, p.z)};
    maxP = {std::max(maxP.x, p.x), 0, std::max(maxP.z, p.z)};
    float yaw = car->transform().eulerAngles().y;
    // Yaw jumps at the 360 degree wrap, so the step is folded into -180 to 180: going from 359 to
    // 2 gives -357, which becomes 3. The sum can then grow past a full turn.
    float d = std::remainder(yaw - lastYaw, 360.0f);
    turned += d;
    lastYaw = yaw;
  }
  EXPECT_GT(turned, 360.0f);  // turned right (yaw grows) more than once round
  // Each side of the box around the path is about one diameter, so the two add up to four radii:
  // 16 m by 16 m gives 8 m. This holds only once the car has gone fully round, which the check on
  // the turned angle establishes.
  float radius = 0.25f * ((maxP.x - minP.x) + (maxP.z - minP.z));
  EXPECT_GT(radius, 4.0f);   // a 2.7 m wheelbase at 34 degrees of lock: about 4-5 m, plus slip
  EXPECT_LT(radius, 12.0f);
}

TEST_F(VehicleTest, AtTopSpeedACarNeverPassesThroughAWall) {
  for (CarPreset preset : {CarPreset::RoadCar, CarPreset::FormulaCar}) {
    SCOPED_TRACE(static_cast<int>(preset));
    eng::Harness& harness = h;
    // The first car and its wall stay in the scene during the second pass, so the lanes lie 40 m
    // apart.
    float x = preset == CarPreset::RoadCar ? 0.0f : 40.0f;
    CarController* car = Car("Car", {x, 0, 0}, preset);
    Wall("Wall", {x, 1.5f, 700}, {12, 3, 0.3f});
    Drive(car);
    harness.HoldKey("W", true);
    // Speed is read with up to 100 m left, before the impact can lower it. At 40 m/s a car covers
    // 0.67 m in a sixtieth of a second, more than the wall's 0.3 m thickness, so a plain position
    // step could jump across it.
    ASSERT_TRUE(harness.RunUntil([&] { return Position(car).z > 600; }, 60 * 90));
    EXPECT_GT(car->ForwardSpeed(), 0.8f * car->tuning.maxSpeed);
    harness.RunSeconds(6);
    EXPECT_LT(Position(car).z, 700.0f);
    harness.HoldKey("W", false);
    // With no player vehicle registered, the car from this pass stops listening before W is
    // pressed for the next one.
    CarKit::RegisterPlayerVehicle(nullptr);
  }
}

TEST_F(VehicleTest, ForbiddingControlStopsThePlayersInputAndOnlyThePlayerVehicleListens) {
  CarController* a = Car("A", {0, 0, 0});
  CarController* b = Car("B", {10, 0, 0});
  Drive(a);
  EXPECT_EQ(CarKit::PlayerVehicle(), a);
  h.HoldKey("W", true);
  h.RunSeconds(3);
  EXPECT_GT(a->ForwardSpeed(), 8.0f);
  EXPECT_NEAR(b->ForwardSpeed(), 0.0f, 0.1f);  // not the player vehicle: stands on its brakes

  // The car stays registered as the player vehicle and only its permission is withdrawn. It must
  // come to rest, not merely coast, although W is down.
  CarKit::AllowControl(CarKit::PlayerVehicle(), false);
  h.RunSeconds(6);  // the key is still held
  EXPECT_NEAR(a->ForwardSpeed(), 0.0f, 0.2f);
  EXPECT_FALSE(a->TakesPlayerInput());

  // W has been down since the first car drove off, so the second one pulls away without a new key
  // press.
  CarKit::RegisterPlayerVehicle(b);
  CarKit::AllowControl(b, true);
  h.RunSeconds(2);
  EXPECT_GT(b->ForwardSpeed(), 4.0f);
  EXPECT_NEAR(a->ForwardSpeed(), 0.0f, 0.2f);

  // Once the registered car is gone, the lookup must give null instead of a stale pointer.
  eng::GameObject::Destroy(&b->gameObject());
  h.Step();
  EXPECT_EQ(CarKit::PlayerVehicle(), nullptr);
}

TEST_F(VehicleTest, PresetsDifferAsTheirVehiclesShould) {
  CarController* parking = Car("Parking", {0, 0, 0}, CarPreset::ParkingCar);
  CarController* army = Car("Army", {20, 0, 0}, CarPreset::ArmyVehicle);
  CarController* formula = Car("Formula", {40, 0, 0}, CarPreset::FormulaCar);
  h.Step();
  for (CarController* c : {parking, army, formula}) {
    VehicleControls full;
    full.throttle = 1;
    c->SetDriverControls(full);
  }
  // Throttle is set directly, not through keys, so three cars can run at once though only one can
  // be the player vehicle. It is set again before each step, so the result doesn't depend on how
  // long one setting lasts.
  for (int i = 0; i < 60 * 15; ++i) {
    for (CarController* c : {parking, army, formula}) {
      VehicleControls full;
      full.throttle = 1;
      c->SetDriverControls(full);
    }
    h.Step();
  }
  EXPECT_LT(parking->ForwardSpeed(), 12.5f);
  EXPECT_LT(army->ForwardSpeed(), 21.5f);
  EXPECT_GT(formula->ForwardSpeed(), 45.0f);
  EXPECT_GT(parking->steerLimit(), army->steerLimit());  // tight turns
  // The army vehicle stands higher: its body is farther from the ground.
  EXPECT_GT(army->transform().position().y, parking->transform().position().y + 0.2f);
}

TEST_F(VehicleTest, AHandbrakeTurnRaisesDustAndSquealsAndStraightDrivingDoesNot) {
  CarController* car = Car("Car", {0, 0, 0});
  eng::GameObject* rear = eng::GameObject::Create("Dust");
  rear->transform().SetParent(&car->transform(), false);
  auto* dust = rear->AddComponent<eng::ParticleSystem>();
  dust->Stop(true, true);  // started on waking; a prefab sets playOnAwake false
  auto* squeal = rear->AddComponent<eng::AudioSource>();
  auto* fx = car->gameObject().AddComponent<SkidEffects>();
  fx->dust.push_back(dust);
  fx->skidSound = squeal;
  Drive(car);
  h.HoldKey("W", true);
  bool slid = false;
  // Stepping singly catches even a brief slide during the launch, which a check at the end would
  // miss.
  for (int i = 0; i < 60 * 4; ++i) {
    h.Step();
    slid = slid || fx->sliding();
  }
  EXPECT_FALSE(slid) << "a straight run grips";
  EXPECT_FALSE(dust->isEmitting());
  h.HoldKey("Space", true);
  h.HoldKey("D", true);
  ASSERT_TRUE(h.RunUntil([&] { return fx->sliding(); }, 60 * 2));
  EXPECT_TRUE(dust->isEmitting());
  EXPECT_TRUE(squeal->isPlaying());
  h.HoldKey("Space", false);
  h.HoldKey("D", false);
  h.HoldKey("W", false);
  ASSERT_TRUE(h.RunUntil([&] { return !fx->sliding(); }, 60 * 6));
  EXPECT_FALSE(squeal->isPlaying());
}

// The marks and the exhaust are effects: drawn runs make them unless the low preset drops
// them, and a headless run pays for neither.
TEST_F(VehicleTest, SlidingWheelsMarkTheGroundOnlyWhereEffectsAreDrawn) {
  struct Case {
    const char* name;
    bool drawn;
    eng::GraphicsPreset preset;
    bool effects;
  };
  const Case cases[] = {{"high", true, eng::GraphicsPreset::High, true},
                        {"low", true, eng::GraphicsPreset::Low, false},
                        {"headless", false, eng::GraphicsPreset::High, false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both switches are set before SkidEffects is added, so the component meets this case's
    // settings from the start.
    eng::Application::SetEffectsSimulated(c.drawn);
    eng::Graphics::SetRunPreset(c.preset);
    CarController* car = Car(std::string("Car_") + c.name, {x, 0, 0});
    x += 200;
    auto* fx = car->gameObject().AddComponent<SkidEffects>();
    Drive(car);
    h.HoldKey("W", true);
    h.RunSeconds(4);
    ASSERT_EQ(fx->exhaust() != nullptr, c.effects);
    if (c.effects) EXPECT_GT(fx->exhaust()->particleCount(), 3) << "the exhaust puffs";
    EXPECT_TRUE(fx->marks().empty()) << "a straight run leaves no marks";
    h.HoldKey("Space", true);
    h.HoldKey("D", true);
    ASSERT_TRUE(h.RunUntil([&] { return fx->sliding(); }, 60 * 2));
    // Half a second more of sliding gives the marks length, since a line needs at least two
    // points.
    h.Step(30);
    h.HoldKey("Space", false);
    h.HoldKey("D", false);
    h.HoldKey("W", false);
    h.RunSeconds(2);
    // The slide was reached in these cases too, so an empty list means the marks were left out,
    // not that the wheels gripped.
    if (!c.effects) {
      EXPECT_TRUE(fx->marks().empty());
      continue;
    }
    ASSERT_GE(fx->marks().size(), 2u) << "the sliding wheels each drew a mark";
    for (const auto& ref : fx->marks()) {
      const eng::LineRenderer* mark = ref.Get();
      ASSERT_TRUE(mark);
      ASSERT_GE(mark->positionCount(), 2);
      for (eng::Vec3 p : mark->positions) EXPECT_NEAR(p.y, 0.03f, 0.05f) << "lying on the ground";
      EXPECT_LT(mark->startColor.r, 0.2f) << "dark rubber";
    }
  }
  // These settings are static and outlive the test, so they are put back for whatever runs next.
  eng::Application::SetEffectsSimulated(false);
  eng::Graphics::SetRunPreset(std::nullopt);
}

TEST_F(VehicleTest, ACarOnItsRoofIsSetBackOnItsWheels) {
  CarController* car = Car("Car", {0, 2, 0});
  car->transform().SetRotation(eng::Quat::Euler(0, 30, 180));
  h.RunSeconds(1.5);
  EXPECT_LT(car->transform().up().y, 0);  // lies on its roof for a while
  // Righting must wait beyond the first 1.5 seconds and be finished by 4.5. No driver has been
  // assigned yet, so it can't depend on player input.
  h.RunSeconds(3);
  EXPECT_GT(car->transform().up().y, 0.95f);
  EXPECT_NEAR(car->transform().eulerAngles().y, 30.0f, 5.0f);  // facing the way it lay
  Drive(car);
  h.HoldKey("W", true);
  h.RunSeconds(2);
  EXPECT_GT(car->ForwardSpeed(), 5.0f);
}

TEST_F(VehicleTest, ABrokenSetUpLogsOneLineAndDoesNothing) {
  CarController* noWheels = Car("NoWheels", {0, 0, 0}, CarPreset::RoadCar, 0, false);
  eng::GameObject* bare = eng::GameObject::Create("NoBody");
  auto* noBody = bare->AddComponent<CarController>();
  // Giving this object a wheel leaves the absent Rigidbody as the fault to be reported.
  noBody->wheels.push_back(&bare->transform());
  Drive(noWheels);
  h.HoldKey("W", true);
  h.RunSeconds(2);
  // A count of exactly one after two seconds of steps shows that the message isn't repeated on
  // each update.
  EXPECT_EQ(h.LogCount("CarController on 'NoWheels' has no wheels: the car does nothing"), 1);
  EXPECT_EQ(h.LogCount("CarController on 'NoBody' needs a Rigidbody on its object: the car does nothing"), 1);
  EXPECT_FALSE(noWheels->running());
  EXPECT_NEAR(noWheels->ForwardSpeed(), 0.0f, 1e-4);
}

TEST_F(VehicleTest, ACarSwitchedOffAndOnOrLosingItsBodyRebuildsOrStops) {
  CarController* car = Car("Car", {0, 0, 0});
  Drive(car);
  h.HoldKey("W", true);
  h.RunSeconds(2);
  car->gameObject().SetActive(false);
  h.Step();
  car->gameObject().SetActive(true);
  // Neither Drive nor the key press is repeated: the car must pick up its role and the held
  // throttle again by itself.
  h.RunSeconds(2);
  EXPECT_GT(car->ForwardSpeed(), 5.0f);
  // Only the Rigidbody is destroyed, so the controller survives and can still be asked whether it
  // is running.
  eng::GameObject::Destroy(car->GetComponent<eng::Rigidbody>());
  h.RunSeconds(1);  // no crash; the car no longer runs
  EXPECT_FALSE(car->running());
}

}  // namespace
}  // namespace kits::test
