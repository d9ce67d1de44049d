// The game's road vehicles as data (assets/resources/Vehicles/NAME.json): names, texts,
// attributes, prices, level requirements, the stage model and the drivable car of each. The vehicle-selection
// screen builds its list from it; the unlock operations read the same names.
#pragma once

#include "engine/core/ReflectFwd.h"

#include <string>
#include <vector>

namespace game {

/// One catalogue entry: the vehicle's attributes and the prefab of its stage model.
struct VehicleEntry {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<VehicleEntry>& t);
  std::string Name;
  std::string Info;
  int Speed = 0;
  int Handling = 0;
  int Acceleration = 0;
  bool Locked = false;
  int cashPrice = 0;
  int LevelRequired = -1;
  /// Prefab of the model shown on the stage (assets/prefabs/NAME.json).
  std::string Model;
  /// Prefab of the car the player drives in the road levels (assets/prefabs/NAME.json);
  /// empty: the level's own car.
  std::string Drivable;
};

class VehicleCatalogue {
 public:
  /// The catalogue the game ships: the road vehicles of mode 1.
  static constexpr const char* kRoadVehicles = "Vehicles/RoadVehicles";

  /// Reads the catalogue resource `name` ({"vehicles": [...]}). On a missing or malformed
  /// file, an entry without a name or a name used twice, returns false with the reason and
  /// leaves `out` empty.
  static bool Load(const std::string& name, std::vector<VehicleEntry>& out, std::string& error);
  /// The names of the shipped road vehicles, in screen order; empty if the catalogue
  /// cannot be read (the reason is logged).
  static std::vector<std::string> RoadVehicleNames();
  /// The shipped road vehicle called `name`; false with the reason in `error` when the
  /// catalogue cannot be read or has no such vehicle.
  static bool FindRoadVehicle(const std::string& name, VehicleEntry& out, std::string& error);
};

}  // namespace game
