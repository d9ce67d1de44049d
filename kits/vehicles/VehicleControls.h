// What a driver asks of a vehicle at one moment, whoever the driver is: the player (through
// the engine's named input actions) or an autopilot. Every drivable kind reads the fields it
// understands and ignores the rest.
#pragma once

namespace kits {

/// The four drivable kinds of the driving modes.
enum class VehicleKind { Car, Motorbike, Animal, Aeroplane };

struct VehicleControls {
  // Ground vehicles (car, motorbike, animal).
  float steer = 0;      // -1 full left .. +1 full right (the animal: turn)
  float throttle = 0;   // 0..1 drive forward (the animal: walk forward)
  float brake = 0;      // 0..1 brake; held while stopped it reverses (the animal: walk back)
  float handbrake = 0;  // 0..1 locks the rear wheels
  // Aeroplane.
  float pitch = 0;   // -1 nose down .. +1 nose up
  float roll = 0;    // -1 left wing down .. +1 right wing down
  float yaw = 0;     // -1 nose left .. +1 nose right
  float thrust = 0;  // -1 less .. +1 more engine power (the player's keys); see throttle
  // Animal.
  bool jump = false;
  bool run = false;

  /// Every field from the engine's named input actions of this frame ("steer", "throttle",
  /// "brake", "handbrake", "pitch", "roll", "yaw", "thrust", "jump", "run").
  static VehicleControls FromPlayerInput();
  /// The same controls with every value in its range.
  VehicleControls Clamped() const;
  bool operator==(const VehicleControls&) const = default;
};

}  // namespace kits
