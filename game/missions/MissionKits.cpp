#include "game/missions/MissionKits.h"

#include "engine/core/GameObject.h"

namespace game::missions {

// The coin-flight and mini-map kits are not in the tree yet: these calls reach nothing.
void FlyCoins(int, eng::Vec2) {}
void RemoveMapItem(eng::GameObject&) {}
void PointMiniMap(eng::GameObject*, eng::GameObject*) {}

}  // namespace game::missions
