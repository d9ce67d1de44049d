// What the wheeled kinds (car, motorbike) share between the controls and the wheels: the
// pedals, the eased steering, the steering lock the tyres allow, and a five-speed automatic
// gearbox as the engine sound hears it.
#pragma once

#include "kits/vehicles/VehicleControls.h"

namespace kits {

/// What the pedals ask this step. Throttle drives forward, but brakes first while rolling
/// back; brake slows a moving vehicle and, held at a stand, reverses; a parked vehicle
/// (no one drives it) stands on its brakes.
struct Pedals {
  float drive = 0;  // -1 full reverse .. 1 full forward
  float brake = 0;  // 0..1
  static Pedals From(const VehicleControls& c, float speed, bool parked);
};

/// The steering moved from `current` towards `want` at `rate` per second, back towards the
/// centre twice as fast (both -1..1).
float EaseSteer(float current, float want, float rate, float dt);

/// The engine speed from the road speed and the gear, shifting up near the top of each gear
/// and down well inside the one below.
struct Gearbox {
  int gear = 1;      // 1..5, -1 in reverse
  float rpm = 0;     // 0 idle .. 1 red line

  /// One step: `speed` along the vehicle's forward (m/s), `load` 0..1 how hard the engine is
  /// pushed (revs climb against the brakes or at a stand).
  void Update(float speed, float topSpeed, float reverseSpeed, float load, float dt);
};

/// The steering lock (degrees) a driver can use at `speed` without asking the tyres for more
/// than `grip` m/s^2 of cornering: at most `lock`, and at speed the angle of a turn of radius
/// v^2 / grip for this wheelbase.
float GripLimitedLock(float lock, float speed, float wheelbase, float grip);

}  // namespace kits
