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

}  // namespace kits
