// Registers the mission controller, the mission objects and the multi-vehicle levels.
#pragma once

namespace game {

void RegisterDrivingMissionTypes();

}  // namespace game
