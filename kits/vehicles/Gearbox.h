// A five-speed automatic gearbox as the engine sound hears it: the engine speed from the road
// speed and the gear, shifting up near the top of each gear and down well inside the one below.
#pragma once

namespace kits {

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
