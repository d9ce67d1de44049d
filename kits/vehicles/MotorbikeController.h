// The motorbike: two wheels in line on a Bullet raycast vehicle, kept upright by the
// controller (it never falls over) while its model leans into the turns as far as the speed
// and the turn ask for. The player's input drives it while `activeControl` is set.
//
// Set-up as for a car (CarController.h): a Rigidbody, `wheels` = {front wheel, rear wheel},
// and `leanModel`, the child that carries the bike's and rider's meshes and leans.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "kits/vehicles/DrivableVehicle.h"
#include "kits/vehicles/Gearbox.h"
#include "kits/vehicles/RaycastChassis.h"

namespace kits {

class MotorbikeController : public DrivableVehicle {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<MotorbikeController>& t);
  // --- set up in the scene ---
  /// The motorbike's active-control flag: the player's input drives it while set.
  bool activeControl = false;
  std::vector<eng::Ref<eng::Transform>> wheels;  // front, rear
  eng::Ref<eng::Transform> leanModel;
  float maxSpeed = 40;       // m/s
  float reverseSpeed = 3;
  float engineForce = 3200;  // N at the rear wheel from standstill
  float brakeForce = 4200;   // N over both wheels
  float steerAngleLow = 32;  // degrees of lock at standstill
  float steerAngleHigh = 4;  // at top speed
  float steerSpeed = 3;      // full lock changes per second
  float maxLean = 35;        // degrees
  /// At speed the player's full lock asks the tyres for this share of their grip (see the car).
  float playerGripShare = 0.6f;
  float airDrag = 0.25f;     // N per (m/s)^2
  ChassisWheelSetup wheel{.radius = 0.33f, .restLength = 0.2f, .travel = 0.14f, .stiffness = 40, .damping = 0.45f,
                          .frictionSlip = 1.9f, .rollInfluence = 0.0f};

  /// The model's lean right now, degrees (positive: leaning right).
  float lean() const { return lean_; }
  /// How far the body itself rolls off upright, degrees (the controller keeps it near 0).
  float tilt() const;
  bool running() const { return chassis_.built(); }
  const RaycastChassis& chassis() const { return chassis_; }

  VehicleKind vehicleKind() const override { return VehicleKind::Motorbike; }
  bool TakesPlayerInput() const override { return activeControl; }
  void SetPlayerControlled(bool on) override { activeControl = on; }
  float ForwardSpeed() const override { return chassis_.forwardSpeed(); }
  float EngineSpeed() const override { return gearbox_.rpm; }

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool EnsureBuilt();
  void KeepUpright();

  RaycastChassis chassis_;
  bool failed_ = false;
  float steer_ = 0;
  float lean_ = 0;
  Gearbox gearbox_;
};

}  // namespace kits
