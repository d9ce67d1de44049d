#include "game/missions/VehicleControl.h"

#include "engine/core/GameObject.h"

namespace game::missions {

// The vehicle kits are not in the tree yet: no vehicle is of a known kind, so a level only
// shows the vehicle's camera.
int TakeControl(const VehicleHandOver&) { return 0; }
void ReleaseCurrentCar() {}

}  // namespace game::missions
