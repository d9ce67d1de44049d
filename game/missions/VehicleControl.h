// How a level hands a vehicle to the player, by the kinds of controller it carries: car (the
// car kit), motorbike, animal (character controller) and aircraft (flight controller on its
// first child). Every kind that matches is set up: its control, the follow camera moved to
// it and aimed at it, the vehicle's controls shown, and the mini-map pointed at it.
#pragma once

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace game::missions {

struct VehicleHandOver {
  eng::GameObject* vehicle = nullptr;
  eng::GameObject* followCamera = nullptr;
  eng::GameObject* controls = nullptr;
  /// None (mode 4): the map is not pointed.
  eng::GameObject* miniMap = nullptr;
};

/// Sets up every kind the vehicle is; returns how many matched.
int TakeControl(const VehicleHandOver& handOver);
/// Forbids the control of the car kit's current player vehicle, if it has one.
void ReleaseCurrentCar();
/// Takes the player's input away from a vehicle of any kind (car, motorbike, animal,
/// aircraft on its first child): left behind, it stands still on its own controls.
void ReleaseVehicle(eng::GameObject* vehicle);
/// Where the player's vehicle is now (the level's vehicle under control, the aeroplane's
/// flying child); false without a level.
bool PlayerVehiclePosition(eng::Vec3& out);

}  // namespace game::missions
