// Registers the parking-jam components with the engine and expands the shipped levels into
// their templates ("parkingjam/Level01".."LevelNN") in every engine created afterwards.
#pragma once

namespace game {
/// Part of RegisterGameTypes. Safe to call again.
void RegisterParkingJamTypes();
}  // namespace game
