// The car kit's operations for level code: which car is the player's vehicle, and whether its
// control is allowed. The kit camera's target is set on the CarCamera itself.
//
// In a level: CarKit::RegisterPlayerVehicle(car); CarKit::AllowControl(car, true); later
// CarKit::AllowControl(CarKit::PlayerVehicle(), false) before handing over to the next one.
#pragma once

namespace kits {

class CarController;

class CarKit {
 public:
  /// Makes `car` the kit's player vehicle (null: none). Only the player vehicle takes the
  /// player's input; a car that stops being it stands on its brakes.
  static void RegisterPlayerVehicle(CarController* car);
  /// The kit's current player vehicle; null when none is registered or it is gone.
  static CarController* PlayerVehicle();
  /// Allows or forbids the car's control (null is ignored).
  static void AllowControl(CarController* car, bool allowed);
};

}  // namespace kits
