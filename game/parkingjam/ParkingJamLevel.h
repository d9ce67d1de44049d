// One parking-jam level: counts the cars that have left and reports the level's outcome
// (complete or failed) exactly once.
#pragma once

#include "engine/core/Component.h"
#include "game/core/PublishedInstance.h"

namespace game {

class ParkingJamLevel : public eng::Component, public PublishedInstance<ParkingJamLevel> {
 public:
  static void Reflect(eng::TypeBuilder<ParkingJamLevel>& t);

  /// Cars that must leave (set up in the level).
  int totalVehicles = 0;
  /// Cars that have reached the exit so far.
  int vehiclesParked = 0;
  /// An outcome has been reported.
  bool flag = false;

  void Awake() override;
  /// Reports completion when all cars are out (the camera's first child is shown then).
  void CheckCompletionStatus();
  /// Reports failure, unless an outcome was reported already.
  void CheckFailStatus();
};

}  // namespace game
