// Drives a vehicle of any kind along a chain of waypoints, for tests and scripted
// play-throughs: it steers towards the next point, holds a set speed, slows before sharp
// corners and stops at the last point (or goes round again when `loop` is set). It drives
// through the vehicle's controls (DrivableVehicle::SetDriverControls), so the player's input
// is ignored while it drives; each kind turns the request into its own controls.
//
// With `reverse` it backs along the chain, tail first; with an `arriveRadius` it comes to the
// last waypoint at walking pace and stops on it (parking in a marked bay).
//
// The chain is the children of `path`, in order. Script step: "autopilot @PathRoot".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class Transform;
}

namespace kits {

class DrivableVehicle;

class Autopilot : public eng::Component {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<Autopilot>& t);
  // --- set up in the scene (or by the script step) ---
  eng::Ref<eng::Transform> path;
  float speed = 12;           // m/s held on straights
  float minCornerSpeed = 5;   // m/s through a right-angle corner
  float reachRadius = 4;      // a waypoint counts as reached this close
  bool loop = false;          // after the last waypoint, on to the first again
  bool reverse = false;       // backs along the chain
  float arriveRadius = 0;     // the last waypoint counts as reached this close (0: reachRadius)

  // --- state ---
  int waypoint = 0;     // index of the waypoint it heads for
  int laps = 0;         // times round the whole chain
  bool finished = false;  // reached the last waypoint (never while looping)

  /// Starts along the children of `pathRoot`, clearing the state: from its first waypoint,
  /// or with `fromNearest` from the nearest one ahead of the vehicle (within 70 degrees of
  /// its heading; the script step joins a loop so).
  void Begin(eng::Transform* pathRoot, bool fromNearest = false);
  /// Stops driving and gives the vehicle back to its player.
  void Stop();
  bool driving() const { return driving_; }

  /// The vehicle the player drives now: the car kit's player vehicle, else the first
  /// drivable vehicle that takes the player's input and that no one but its own autopilot
  /// drives; null when there is none.
  static DrivableVehicle* PlayerVehicle();

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  bool Check(DrivableVehicle*& vehicle);
  float CornerSpeed(int index) const;

  std::vector<eng::Transform*> Points() const;
  bool driving_ = false;
  bool started_ = false;
  bool warned_ = false;
};

/// Registers the "autopilot" script step and the "player" that `wait until` watches (see the
/// README).
void RegisterAutopilotStep();

}  // namespace kits
