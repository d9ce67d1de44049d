// The car kit's vehicle: a Bullet raycast vehicle on the object's Rigidbody, driven by the
// controls of DrivableVehicle. Engine force falls off towards top speed, brakes, a handbrake
// that lets the tail slide, steering whose lock narrows with speed, sprung wheels, anti-roll
// and optional downforce. A preset other than Custom replaces the tuning fields when the car is built
// (its first physics step). A car left on its side or roof for two seconds is set back on its
// wheels where it lies.
//
// Set-up: a Rigidbody (mass > 0) on the same object and one wheel object per wheel in
// `wheels`, placed where the wheel's centre sits; wheels in front of the object's origin
// steer. The wheel objects are turned and sprung by the car: carry the tyre mesh on a child
// of each, and put no collider on them. The centre of mass is the object's origin, so keep it
// low (about axle height).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "kits/vehicles/DrivableVehicle.h"
#include "kits/vehicles/Gearbox.h"
#include "kits/vehicles/RaycastChassis.h"

namespace eng {
class Rigidbody;
}

namespace kits {

enum class CarPreset { Custom, RoadCar, FormulaCar, ArmyVehicle, ParkingCar };

/// The handling of a car; presets fill it, scene files may set each field (preset Custom).
struct CarTuning {
  static constexpr bool kIsRecord = true;
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<CarTuning>& t);
  float maxSpeed = 38;            // forward top speed, m/s
  float reverseSpeed = 8;         // m/s
  float engineForce = 6500;       // N at the driven wheels from standstill
  float brakeForce = 12000;       // N over all wheels
  float handbrakeForce = 7000;    // N over the rear wheels
  float steerAngleLow = 34;       // degrees of lock at standstill
  float steerAngleHigh = 7;       // degrees of lock at top speed
  float steerSpeed = 3.5f;        // full lock changes per second
  float downforce = 0;            // N per (m/s)^2
  float airDrag = 0.42f;          // N per (m/s)^2
  float rollingResistance = 180;  // N while coasting
  float antiRoll = 0.6f;          // anti-roll bar, share of the spring rate
  // The player's steering (keys, stick): at speed its full lock asks the tyres for this share
  // of their grip, so a few hundredths of a second of key time move the line by little.
  float playerGripShare = 0.55f;
  // Stability help for the player: the share per second of a yaw the front wheels do not ask
  // for (a sliding tail, a knock) that is taken out again. The handbrake switches it off.
  float yawDamping = 6;
  bool frontDrive = false;
  bool rearDrive = true;
  ChassisWheelSetup wheel;
};

class CarController : public DrivableVehicle {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<CarController>& t);
  // --- set up in the scene ---
  CarPreset preset = CarPreset::RoadCar;
  CarTuning tuning;
  std::vector<eng::Ref<eng::Transform>> wheels;
  /// Becomes the kit's player vehicle when the scene starts (a scene without a level that
  /// registers one).
  bool playerOnStart = false;

  static CarTuning PresetTuning(CarPreset preset);

  /// Control allowed: the player's input drives the car while it is the kit's player vehicle.
  /// Forbidding it stops the player's input at once (the car brakes to a stand).
  void SetControlAllowed(bool allowed) { controlAllowed_ = allowed; }
  bool controlAllowed() const { return controlAllowed_; }

  // --- state ---
  /// Engine speed, 0 (idle) .. 1 (red line), and the automatic gearbox's gear (1..5, -1 in
  /// reverse): the engine sound follows them.
  float engineRpm() const { return gearbox_.rpm; }
  int gear() const { return gearbox_.gear; }
  float speedKmh() const { return ForwardSpeed() * 3.6f; }
  /// The steering lock right now, degrees (narrows with speed).
  float steerLimit() const;
  /// The lock the player's steering reaches now: narrower than steerLimit at speed.
  float playerSteerLimit() const;
  /// The steering now, -1..1 of the lock in use.
  float steer() const { return steer_; }
  /// Whether the vehicle is built and running (false after a set-up error was logged).
  bool running() const { return chassis_.built(); }
  /// How many wheels slide now (skid sound, marks).
  int slidingWheels() const;
  const RaycastChassis& chassis() const { return chassis_; }

  // --- DrivableVehicle ---
  VehicleKind vehicleKind() const override { return VehicleKind::Car; }
  bool TakesPlayerInput() const override;
  void SetPlayerControlled(bool on) override;
  std::optional<int> Gear() const override { return gear(); }
  float ForwardSpeed() const override { return chassis_.forwardSpeed(); }
  float EngineSpeed() const override { return gearbox_.rpm; }

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool EnsureBuilt();
  void UpdateEngine(const VehicleControls& c, float speed);
  void AntiRoll();
  void RightIfOverturned(float speed, float dt);
  void DampYaw(float steerRadians, float speed, float dt);
  float TyreGrip(float speed) const;

  bool controlAllowed_ = true;
  bool failed_ = false;  // a set-up error was logged: do nothing
  RaycastChassis chassis_;
  float steer_ = 0;      // current lock, -1..1 of the limit
  Gearbox gearbox_;
  float overturned_ = 0;  // seconds spent on its side or roof
};

}  // namespace kits
