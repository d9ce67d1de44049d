/*
 * Each physics step turns the controls into steering, drive and brake for the chassis, then holds
 * the body upright and works out a separate lean for the model. FixedUpdate builds the chassis on
 * its first run and gives up for good if that fails. Its order matters: the command goes in first,
 * then drag and the roll correction, and the lean is eased from the resulting motion. LateUpdate
 * shows that lean on the wheels and the model, and disabling drops the chassis so that a later
 * step builds it afresh.
 */
#include "kits/vehicles/MotorbikeController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/Gearbox.h"
#include "kits/vehicles/ListRules.h"

namespace kits {
// Unsigned, 0 to 90 degrees; the clamp keeps rounding just above 1 from turning asin into NaN.
float MotorbikeController::tilt() const {
  // The right axis leaves the horizontal as the body rolls (pitching leaves it level).
  return std::asin(std::clamp(std::fabs(transform().right().y), 0.0f, 1.0f)) * eng::kRad2Deg;
}

void MotorbikeController::Start() {
  if (auto* rb = GetComponent<eng::Rigidbody>()) rb->SetCollisionDetectionMode(eng::CollisionDetectionMode::Continuous);
}

// Setting failed_ stops the retries, so the error is logged once. An empty wheel list passes the
// count check here and is refused by Build with its own message.
bool MotorbikeController::EnsureBuilt() {
  if (chassis_.built()) return true;
  if (failed_) return false;
  std::string error;
  eng::Rigidbody* rb = GetComponent<eng::Rigidbody>();
  if (!rb) error = "needs a Rigidbody on its object";
  else if (wheels.size() != 2 && !wheels.empty()) error = "needs two wheels (front, rear), has " + std::to_string(wheels.size());
  // The error test comes first because rb is null when an error was set for a missing Rigidbody.
  if (error.empty() && chassis_.Build(*rb, wheels, wheel, error)) return true;
  eng::Debug::LogError("MotorbikeController on '" + gameObject().name() + "' " + error + ": the motorbike does nothing");
  failed_ = true;
  return false;
}

void MotorbikeController::FixedUpdate() {
  if (!EnsureBuilt()) return;
  chassis_.KeepAwake();
  const VehicleControls c = Controls();
  const bool parked = !hasDriver() && !TakesPlayerInput();
  const float dt = eng::Time::fixedDeltaTime();
  const float speed = ForwardSpeed();
  steer_ = EaseSteer(steer_, parked ? 0.0f : c.steer, steerSpeed, dt);
  // Share of top speed: 20 m/s of 40 gives 0.5, and so a lock of 18 degrees between 32 and 4
  // before the grip limit.
  float s = std::clamp(std::fabs(speed) / std::max(1.0f, maxSpeed), 0.0f, 1.0f);
  ChassisCommand cmd;
  // About 8.8 m/s^2 for a driver or a parked bike; the player's share of 0.6 lowers it to 5.3.
  const float grip = 0.9f * 9.81f * (hasDriver() || parked ? 1.0f : playerGripShare);
  cmd.steerRadians = steer_ * GripLimitedLock(steerAngleLow + (steerAngleHigh - steerAngleLow) * s, speed,
                                              chassis_.wheelbase(), grip) * eng::kDeg2Rad;
  cmd.frontDrive = false;
  cmd.rearDrive = true;
  const Pedals pedals = Pedals::From(c, speed, parked);
  const float drive = pedals.drive, brake = pedals.brake;
  // Drive fades with the square of speed: at half of top speed 3200 N becomes 2400 N, and at top
  // speed nothing is left. Reverse starts from half the force and fades linearly to zero at
  // reverseSpeed.
  if (drive > 0) cmd.driveForce = engineForce * drive * std::clamp(1.0f - s * s, 0.0f, 1.0f);
  else if (drive < 0) cmd.driveForce = drive * 0.5f * engineForce * std::clamp(1.0f + speed / reverseSpeed, 0.0f, 1.0f);
  // With no pedal pressed, 60 N of braking lets the bike coast to a stand.
  cmd.brakeForce = brake * brakeForce + (drive == 0 && brake == 0 ? 60.0f : 0.0f);
  chassis_.Apply(cmd);
  eng::Vec3 v = chassis_.velocity();
  if (v.SqrMagnitude() > 1e-4f) chassis_.AddForce(v * (-airDrag * v.Magnitude()));
  KeepUpright();
  // The lean a real bike needs for this turn: tan(lean) = v * yaw rate / g.
  float yawRate = chassis_.angularVelocity().y;
  // At 10 m/s and 0.5 rad/s the lean is atan(0.51), about 27 degrees.
  float target = std::clamp(std::atan(speed * yawRate / 9.81f) * eng::kRad2Deg, -maxLean, maxLean);
  target *= std::clamp(std::fabs(speed) / 6.0f, 0.0f, 1.0f);  // no lean at walking pace
  // Closes 16% of the gap in a 0.02 s step; the cap at 1 prevents overshoot on long steps.
  lean_ += (target - lean_) * std::min(1.0f, 8.0f * dt);
  // The brake pedal counts as engine load below 0.5 m/s, where it asks for reverse.
  gearbox_.Update(speed, maxSpeed, reverseSpeed, std::max(c.throttle, c.brake * (speed < 0.5f ? 1.0f : 0.0f)), dt);
}

void MotorbikeController::KeepUpright() {
  // The body's roll rate is set to bring it back upright (a knock from a wall included): the
  // physics body never falls over; the lean is the model's alone.
  eng::Vec3 fwd = transform().forward();
  eng::Vec3 up = transform().up();
  // Signed sine of the roll, with the sign of the turn that brings the body back up.
  float error = eng::Vec3::Dot(eng::Vec3::Cross(up, eng::Vec3::Up()), fwd);
  eng::Vec3 w = chassis_.angularVelocity();
  float roll = eng::Vec3::Dot(w, fwd);
  // Swaps the roll part of the spin for the correcting rate and leaves pitch and yaw alone. A 10
  // degree roll gives about 1.4 rad/s back, easing off as the error shrinks.
  chassis_.SetAngularVelocity(w + fwd * (8.0f * error - roll));
}

void MotorbikeController::LateUpdate() {
  chassis_.UpdateWheelObjects(lean_);
  // A lean to the right is a negative turn about forward, as in UpdateWheelObjects.
  if (eng::Transform* m = leanModel.Get()) m->SetLocalRotation(eng::Quat::AngleAxis(-lean_, eng::Vec3::Forward()));
}

void MotorbikeController::OnDisable() { chassis_.Clear(); }

void MotorbikeController::Reflect(eng::TypeBuilder<MotorbikeController>& t) {
  // reverseSpeed must be above zero because FixedUpdate divides by it.
  t.Field("activeControl", &MotorbikeController::activeControl)
      .Field("wheels", &MotorbikeController::wheels)
      .Field("leanModel", &MotorbikeController::leanModel)
      .Field("maxSpeed", &MotorbikeController::maxSpeed, eng::AboveAndUpTo(0.0f, 200.0f))
      .Field("reverseSpeed", &MotorbikeController::reverseSpeed, eng::AboveAndUpTo(0.0f, 100.0f))
      .Field("engineForce", &MotorbikeController::engineForce, eng::InRange(0.0f, 1e6f))
      .Field("brakeForce", &MotorbikeController::brakeForce, eng::InRange(0.0f, 1e6f))
      .Field("steerAngleLow", &MotorbikeController::steerAngleLow)
      .Field("steerAngleHigh", &MotorbikeController::steerAngleHigh)
      .Field("steerSpeed", &MotorbikeController::steerSpeed, eng::AboveAndUpTo(0.0f, 100.0f))
      .Field("maxLean", &MotorbikeController::maxLean, eng::InRange(0.0f, 70.0f))
      .Field("playerGripShare", &MotorbikeController::playerGripShare, eng::AboveAndUpTo(0.0f, 1.5f))
      .Field("airDrag", &MotorbikeController::airDrag)
      .Field("wheel", &MotorbikeController::wheel);
  // Must follow the "wheels" field, since it wraps the reader of a field already registered.
  RequireEntries(t, "wheels");
}

}  // namespace kits
