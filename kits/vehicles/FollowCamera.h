// Base of every kind's follow camera: keeps its object (the camera rig) behind and above a
// target, looking ahead of where the target is going (further, and from a little higher, as
// the speed grows, so what lies on the way shows seconds before it is reached), and pulls in along a ray cast
// so that walls never hide the target. Each kind's camera says what its target is through
// its own operation (the car camera's target object, the motorbike camera's target
// transform, ...) by overriding FollowTarget; the base does the rest in LateUpdate.
//
// A camera without a target logs one line ("... has no target to follow") and stays where
// it is until it gets one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace eng {
class Transform;
}

namespace kits {

class FollowCamera : public eng::Component {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<FollowCamera>& t);
  // Settings, set up in the scene.
  float distance = 6.0f;       // behind the target's pivot, metres
  float height = 2.0f;         // above the target's pivot
  float pivotHeight = 1.0f;    // the pivot: this far above the target's origin
  float lookAhead = 0.5f;      // seconds of the target's velocity the view leads by
  float maxLookAhead = 14.0f;  // metres the view leads by at most
  float speedDistance = 0.04f; // extra distance per metre per second of speed
  float speedHeight = 0.015f;  // extra height per metre per second of speed (more road ahead shows)
  float turnSharpness = 4.0f;  // how fast the camera swings round behind the target (1/s)
  float wallPadding = 0.3f;    // kept between the camera and a wall in the way
  float minDistance = 0.8f;    // never closer to the pivot than this

  /// The transform followed, or null. Kinds answer from their own target operation.
  virtual eng::Transform* FollowTarget() const = 0;

  /// Jumps behind the target at once (kinds call it when their target changes).
  void SnapToTarget();
  /// Shakes the view for `seconds`, up to `strength` metres, fading out (a crash).
  void Shake(float seconds, float strength);
  bool shaking() const { return shakeLeft_ > 0; }
  /// How far the camera stands from the pivot after the wall check (for tests and the HUD).
  float currentDistance() const { return pulledDistance_; }
  /// Whether a wall pulled the camera in during the last frame.
  bool pulledIn() const { return pulledIn_; }

  void Start() override;
  void LateUpdate() override;

 private:
  void Follow(float dt, bool snap);

  eng::Vec3 heading_{0, 0, 1};  // smoothed flat forward of the target
  eng::Vec3 lastTargetPos_;
  eng::Vec3 velocity_;          // smoothed target velocity
  float pulledDistance_ = 0;
  bool pulledIn_ = false;
  bool haveLast_ = false;
  bool warned_ = false;
  float shakeLeft_ = 0, shakeLength_ = 0, shakeStrength_ = 0;
};

}  // namespace kits
