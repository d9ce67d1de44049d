// Registers the driving missions (controller, mission objects, multi-vehicle levels), the
// path walker, the pedestrian system and the route line with the engine.
#pragma once

namespace game {
/// Part of RegisterGameTypes. Safe to call again.
void RegisterMissionsTypes();
}  // namespace game
