// The aeroplane's controller. It sits on the object that flies (the aeroplane's first child)
// and drives the rigid body on that object or on its parent: engine thrust, lift that grows
// with the square of the air speed and collapses below the stall speed (or at too steep an
// angle to the air), drag, pitch/roll/yaw, and landing gear of spring legs with wheels that
// roll, steer and brake on the ground. Below the take-off speed it stays on its wheels; above
// it the wings carry it.
//
// A player's stick (keys, the on-screen pad, a gamepad) is flown through an assist: the
// input ramps in over `inputRampTime` of holding, and it asks for a nose angle and a bank
// angle, up to `maxPitchAngle` and `maxBankAngle`, rather than a turn rate. Let go and the
// nose and wings come back to level. A tap of nose-up climbs; nothing held loops or rolls it
// over. A driver's controls (the autopilot, a test) go to the control surfaces as they are.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace eng {
class Rigidbody;
}

namespace kits {

class FlightController final : public DrivableVehicle {
 public:
  static void Reflect(eng::TypeBuilder<FlightController>& t);

  float takeOffSpeed = 30.0f;      // m/s: the wings carry the weight, level, at this speed
  float stallSpeed = 21.0f;        // m/s: below it the wings lose their lift
  float stallAngle = 16.0f;        // degrees of angle to the air beyond which lift falls away
  float maxSpeed = 75.0f;          // m/s at full power in level flight (sets the drag)
  float thrustAcceleration = 5.5f; // m/s^2 of full power
  float spoolRate = 0.6f;          // engine power change per second at full thrust input
  float startPower = 0.0f;         // engine power (0..1) when the scene starts
  float pitchRate = 50.0f;         // degrees per second at full input and flying speed
  float rollRate = 100.0f;
  float yawRate = 25.0f;
  float groundSteerRate = 40.0f;   // degrees per second of nose-wheel steering
  float autoLevel = 0.8f;          // how fast the wings come level without roll input (1/s)
  float brakeDeceleration = 6.0f;  // m/s^2 of the wheel brakes (handbrake)
  float gearLength = 0.8f;         // spring leg length, metres
  /// Where the legs hang from, in the flying object's frame: nose, then the main wheels.
  std::vector<eng::Vec3> gearPoints{{0, -0.45f, 2.2f}, {-1.4f, -0.45f, -0.4f}, {1.4f, -0.45f, -0.4f}};
  bool playerControlled = true;
  bool flightAssist = true;        // the player's stick asks for angles (see above)
  float maxPitchAngle = 20.0f;     // degrees of climb (and dive) at full stick with the assist
  float maxBankAngle = 45.0f;      // degrees of bank at full stick with the assist
  float inputRampTime = 0.6f;      // seconds of holding a key until the stick is fully over

  /// Engine power now, 0..1.
  float power() const { return power_; }
  /// Air speed along the nose, m/s.
  float airSpeed() const { return airSpeed_; }
  /// Lift of the last step as a share of the aeroplane's weight.
  float liftRatio() const { return liftRatio_; }
  bool isGrounded() const { return grounded_; }
  bool isStalled() const { return stalled_; }
  /// Nose angle above the horizon and bank (right wing down positive), degrees.
  float pitchAngle() const;
  float bankAngle() const;
  /// The body it drives, or null.
  eng::Rigidbody* body() const;

  VehicleKind vehicleKind() const override { return VehicleKind::Aeroplane; }
  bool TakesPlayerInput() const override { return playerControlled; }
  void SetPlayerControlled(bool on) override { playerControlled = on; }
  float ForwardSpeed() const override { return airSpeed_; }
  /// Below the take-off speed a route is flown as a landing: approach, flare, roll-out on
  /// the brakes, then taxiing at that speed; at or above it the aeroplane takes off and flies.
  VehicleControls AutopilotControls(const AutopilotRequest& request) const override;
  VehicleControls StopControls() const override;

  void Awake() override;
  void FixedUpdate() override;

 private:
  bool Ready();
  float LiftCoefficient(float angleDeg, float speed) const;
  void Gear(eng::Rigidbody& rb, const VehicleControls& c, float dt);
  /// The player's stick turned into control-surface inputs that hold the asked-for angles.
  VehicleControls Assisted(const VehicleControls& raw, float dt);

  eng::Ref<eng::Rigidbody> body_;
  float power_ = 0;
  float airSpeed_ = 0;
  float liftRatio_ = 0;
  float rampPitch_ = 0;  // the player's stick, ramped in
  float rampRoll_ = 0;
  float holdHeight_ = 0;  // with the stick centred in the air, the height held
  bool holdingHeight_ = false;
  bool grounded_ = false;
  bool stalled_ = false;
  bool warned_ = false;
};

}  // namespace kits
