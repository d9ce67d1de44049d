// Registers the driving missions (controller, mission objects, multi-vehicle levels), the
// path walker, the pedestrian system and the route line with the engine.
#pragma once

namespace game {

/// Call once before creating an Engine or Harness (after the engine layers' registration).
void RegisterMissionsTypes();

}  // namespace game
