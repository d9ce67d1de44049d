// Registers the parking-jam components with the engine and expands the shipped levels into
// their templates ("parkingjam/Level01".."LevelNN") in every engine created afterwards.
#pragma once

namespace game {

/// Call once, after the engine layers' and the services' registration and before creating
/// an Engine or Harness.
void RegisterParkingJamTypes();

}  // namespace game
