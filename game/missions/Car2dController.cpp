/*
 * Turns the two pedal axes into motor settings for the wheel joints on this object. Update picks
 * one of three states each frame and SetMotors writes it to the joints; once finished is set,
 * Update leaves them alone.
 */
#include "game/missions/Car2dController.h"

#include "engine/core/GameObject.h"
#include "engine/core/InputActions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace game {

void Car2dController::SetMotors(bool use, float speedValue, float torque) {
  for (eng::WheelJoint2D* joint : gameObject().GetComponents<eng::WheelJoint2D>()) {
    eng::JointMotor2D m = joint->motor();
    // Skips a joint that already has these exact settings, so steady pedals cause no repeated
    // writes.
    if (joint->useMotor() == use && m.motorSpeed == speedValue && m.maxMotorTorque == torque) continue;
    m.motorSpeed = speedValue;
    m.maxMotorTorque = torque;
    joint->SetMotor(m);
    joint->SetUseMotor(use);
  }
}

void Car2dController::Update() {
  if (finished) return;
  float throttle = eng::InputActions::GetAxis(eng::actions::kThrottle);
  float brake = eng::InputActions::GetAxis(eng::actions::kBrake);
  // The brake is tested first, so it wins when both pedals are pressed; values up to 0.05 count as
  // released. Braking asks for speed 0 and scales the torque: half brake holds with 200 of 400.
  if (brake > 0.05f) {
    SetMotors(true, 0, brakeTorque * brake);
  } else if (throttle > 0.05f) {
    // Throttle scales the wanted speed, not the torque: half throttle asks for 450 degrees per
    // second with the full drive torque.
    SetMotors(true, motorSpeed * throttle, driveTorque);
  } else {
    SetMotors(false, 0, driveTorque);
  }
}

void Car2dController::OnTriggerEnter2D(eng::Collider2D& other) {
  if (finished || !other.CompareTag("Finish")) return;
  Stop();
}

void Car2dController::Stop() {
  finished = true;
  // Has to be set here, because Update returns early from now on and would never apply the brake.
  SetMotors(true, 0, brakeTorque);
}

float Car2dController::speed() const {
  auto* body = GetComponent<eng::Rigidbody2D>();
  return body ? body->velocity().x : 0.0f;
}

void Car2dController::Reflect(eng::TypeBuilder<Car2dController>& t) {
  t.Field("motorSpeed", &Car2dController::motorSpeed)
      .Field("driveTorque", &Car2dController::driveTorque)
      .Field("brakeTorque", &Car2dController::brakeTorque)
      .Field("finished", &Car2dController::finished)
      .Method("Stop", &Car2dController::Stop);
}

}  // namespace game
