// The physics of a wheeled kit vehicle: a Bullet raycast vehicle on the object's Rigidbody,
// wheels built from wheel objects under it, per-step drive, brake and steering, and the
// wheel objects turned and sprung to match. Shared by the car and the motorbike; not a
// component (each controller owns one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class Rigidbody;
class Transform;
}  // namespace eng

namespace kits {

struct ChassisWheelSetup {
  static constexpr bool kIsRecord = true;
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<ChassisWheelSetup>& t);
  float radius = 0.35f;
  float restLength = 0.25f;   // suspension length at rest, metres
  float travel = 0.2f;        // how far the suspension moves either way from rest
  float stiffness = 28.0f;    // spring rate per kilogram of chassis (1/s^2)
  float damping = 0.35f;      // share of critical damping
  float frictionSlip = 1.6f;  // grip
  float rollInfluence = 0.15f;
};

/// What one step asks of the wheels.
struct ChassisCommand {
  float steerRadians = 0;      // front wheels, + turns right
  float driveForce = 0;        // newtons over all driven wheels (negative: backwards)
  float brakeForce = 0;        // newtons over all wheels
  float rearBrakeForce = 0;    // newtons over the rear wheels (handbrake)
  float rearGrip = 1;          // rear friction multiplier (the handbrake lets the tail slide)
  bool frontDrive = false;
  bool rearDrive = true;
};

class RaycastChassis {
 public:
  RaycastChassis();
  ~RaycastChassis();
  RaycastChassis(const RaycastChassis&) = delete;
  RaycastChassis& operator=(const RaycastChassis&) = delete;

  /// Builds the vehicle on `body` with one wheel per wheel object (a wheel in front of the
  /// body's origin steers). False, with `error` set, when it cannot.
  bool Build(eng::Rigidbody& body, const std::vector<eng::Ref<eng::Transform>>& wheels,
             const ChassisWheelSetup& setup, std::string& error);
  /// Takes the vehicle out of the world and forgets it.
  void Clear();
  bool built() const;

  /// Applies a step's command (call in FixedUpdate, before the physics step). False when the
  /// body has gone (the vehicle is then cleared).
  bool Apply(const ChassisCommand& command);
  /// Moves the wheel objects to their simulated places (call in LateUpdate); `leanDegrees`
  /// tilts them about the line where they touch the ground (a motorbike's lean, positive to
  /// the right).
  void UpdateWheelObjects(float leanDegrees = 0);

  /// Velocity of the chassis and its speed along its forward axis (m/s).
  eng::Vec3 velocity() const;
  float forwardSpeed() const;
  /// Angular velocity of the chassis, radians per second about world axes.
  eng::Vec3 angularVelocity() const;
  void SetAngularVelocity(eng::Vec3 w);
  /// Distance between the front and the rear wheels, metres.
  float wheelbase() const;
  /// A force (newtons, world axes) at the centre of mass for the next step; a torque too.
  void AddForce(eng::Vec3 force);
  void AddTorque(eng::Vec3 torque);
  /// A force at a wheel's contact point, for anti-roll (newtons, world axes).
  void AddForceAtWheel(int wheel, eng::Vec3 force);
  /// Keeps the chassis from sleeping while it is driven.
  void KeepAwake();

  int wheelCount() const;
  bool WheelOnGround(int wheel) const;
  /// How far a wheel's spring is pressed in from its longest, metres.
  float Compression(int wheel) const;
  /// 1 while a wheel grips, less while it slides.
  float Grip(int wheel) const;
  bool IsFront(int wheel) const;
  /// The wheel's side: negative left of the body's centre line.
  float SideOffset(int wheel) const;
  eng::Vec3 ContactPoint(int wheel) const;
  float chassisMass() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kits
