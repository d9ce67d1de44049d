// Base of every drivable kind's controller (car, motorbike, animal, aeroplane): where its
// controls come from each step, how fast it goes, and how an autopilot steers it.
//
// A controller reads `Controls()` in its FixedUpdate. Those are, in this order:
//   1. the controls a driver set with SetDriverControls (the autopilot, a test), while one
//      drives: the player's input is ignored then;
//   2. otherwise the player's named input actions (VehicleControls::FromPlayerInput), when
//      the kind says the player drives it now (TakesPlayerInput: the car when it is the kit's
//      player vehicle and its control is allowed, the motorbike by its active-control flag);
//   3. otherwise nothing (all zero: the vehicle coasts, a car stands on its brakes).
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "kits/vehicles/VehicleControls.h"

namespace kits {

/// Where the autopilot wants the vehicle to go, for one step.
struct AutopilotRequest {
  eng::Vec3 target;     // the waypoint it heads for
  eng::Vec3 next;       // the waypoint after it (equal to target at the end of the chain)
  float speed = 10;     // the speed to hold, metres per second
  float cornerSpeed = 10;  // the speed to be down to when passing `target` (sharp corners)
  bool reverse = false;    // back towards the target (speeds are then backwards)
};

class DrivableVehicle : public eng::Component {
 public:
  virtual VehicleKind vehicleKind() const = 0;
  /// Whether the player's input actions drive it now (see the order above).
  virtual bool TakesPlayerInput() const = 0;
  /// Hands the vehicle to the player or takes it away: the car becomes the kit's player
  /// vehicle with its control allowed (and loses the control again), the motorbike sets its
  /// active control, the animal and the aeroplane their player flag.
  virtual void SetPlayerControlled(bool on) = 0;
  /// Speed along its own forward axis, metres per second; negative while reversing.
  virtual float ForwardSpeed() const = 0;
  /// Engine speed 0 (idle) .. 1 (red line), for the engine sound; 0 for kinds without one.
  virtual float EngineSpeed() const { return 0; }
  /// The gear engaged (negative: reverse) for kinds with a gearbox readout, else none.
  virtual std::optional<int> Gear() const { return std::nullopt; }
  /// The transform whose position and forward the autopilot steers by: the object's own by
  /// default (the aeroplane: the child that flies).
  virtual eng::Transform& DriveTransform() const { return transform(); }
  /// The controls that take this vehicle towards `request.target` at `request.speed`. The
  /// default suits ground vehicles: steer by the heading error, throttle or brake by the
  /// speed error; in reverse it steers the tail towards the target and drives on the brake
  /// pedal (held while stopped it reverses), slowing on the throttle. The aeroplane
  /// overrides it.
  virtual VehicleControls AutopilotControls(const AutopilotRequest& request) const;
  /// The controls that bring it to a stop and hold it there, once the autopilot reached its
  /// last waypoint. The default brakes (the throttle when rolling back), then holds the
  /// handbrake when standing (a held brake reverses).
  virtual VehicleControls StopControls() const;

  /// The controls of this step (see the order above), each value in its range.
  VehicleControls Controls() const;
  /// A driver takes over with these controls until ReleaseDriver; call it every step.
  void SetDriverControls(const VehicleControls& controls);
  void ReleaseDriver() { driven_ = false; }
  bool hasDriver() const { return driven_; }

  /// The drivable controller on `object` itself, else on its first child (the aeroplane),
  /// else null.
  static DrivableVehicle* On(eng::GameObject& object);

 private:
  bool driven_ = false;
  VehicleControls driver_;
};

}  // namespace kits
