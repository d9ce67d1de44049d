// The animal's controller: a standing capsule (the CapsuleCollider on its object) that walks
// and runs where it faces (the run control alone runs ahead), turns on the steer control,
// jumps, falls under its own gravity, climbs steps up to `stepOffset` and slopes up to
// `slopeLimit`, and slides along walls instead of passing through them. It moves by sweeping
// its capsule through the world, so it stays where it is put on a slope it can stand on. Its
// object also gets a kinematic body, so trigger volumes (finish points, coins) see it.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace eng {
class CapsuleCollider;
}

namespace kits {

class CharacterController final : public DrivableVehicle {
 public:
  static void Reflect(eng::TypeBuilder<CharacterController>& t);

  float walkSpeed = 3.0f;    // metres per second
  float runSpeed = 7.5f;
  float backSpeed = 1.5f;    // walking backwards
  float turnSpeed = 160.0f;  // degrees per second at full steer, for a driver (the autopilot)
  /// The player's keys and buttons are all or nothing: their steer eases in over `steerRamp`
  /// seconds (and out in half of that) and turns at most `playerTurnSpeed` degrees a second,
  /// so a short tap nudges the heading and a held key turns it steadily.
  float playerTurnSpeed = 30.0f;
  float steerRamp = 0.35f;
  float acceleration = 16.0f;
  float airControl = 0.35f;  // share of the acceleration while in the air
  float jumpSpeed = 6.0f;    // upwards, metres per second
  float gravity = 20.0f;     // metres per second squared, downwards
  float slopeLimit = 45.0f;  // steepest walkable ground, degrees
  float stepOffset = 0.35f;  // highest step climbed without a jump, metres
  float skinWidth = 0.03f;   // kept between the capsule and what it touches
  /// The player's input actions move it (switch off for an animal that is only scenery).
  bool playerControlled = true;

  /// Moves the capsule by `motion` at once: up over steps, along slopes and walls, down to
  /// the ground. Returns whether it touched anything on the way.
  bool Move(eng::Vec3 motion);

  bool isGrounded() const { return grounded_; }
  /// Normal of the ground under it (up when in the air).
  eng::Vec3 groundNormal() const { return groundNormal_; }
  eng::Vec3 velocity() const { return velocity_; }
  /// Whether its side touched something not walkable in the last step (a wall).
  bool hitWall() const { return hitWall_; }

  VehicleKind vehicleKind() const override { return VehicleKind::Animal; }
  bool TakesPlayerInput() const override { return playerControlled; }
  void SetPlayerControlled(bool on) override { playerControlled = on; }
  float ForwardSpeed() const override { return forwardSpeed_; }

  void Awake() override;
  void FixedUpdate() override;

 private:
  /// Degrees to turn in this step for the step's controls.
  float TurnStep(const VehicleControls& c, float dt);
  struct Capsule {
    eng::Vec3 bottom, top;  // end-sphere centres relative to the object's position
    float radius = 0;
  };
  bool Ready();
  bool Sweep(eng::Vec3 from, eng::Vec3 motion, eng::RaycastHit& hit) const;
  bool Walkable(eng::Vec3 normal) const;
  bool GroundUnder(const eng::RaycastHit& hit) const;
  eng::Vec3 SlideSideways(eng::Vec3 pos, eng::Vec3 motion, bool climb);
  eng::Vec3 Descend(eng::Vec3 pos, float distance, float snap);

  Capsule capsule_;
  eng::Vec3 velocity_{};
  eng::Vec3 groundNormal_{0, 1, 0};
  float forwardSpeed_ = 0;
  float playerSteer_ = 0;  // the player's steer as eased in, -1..1
  float verticalSpeed_ = 0;
  bool grounded_ = false;
  bool hitWall_ = false;
  bool jumpHeld_ = false;
  bool ready_ = false, warned_ = false;
  bool touched_ = false;
  float moveStartFoot_ = 0;  // height of the capsule's lowest point when the move began
};

}  // namespace kits
