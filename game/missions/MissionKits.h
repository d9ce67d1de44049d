// The calls the mission objects make on the outside kits: the coin flight to the coin
// display and the mini-map.
#pragma once

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace game::missions {

/// Flies `quantity` coin icons from the screen point to the coin display.
void FlyCoins(int quantity, eng::Vec2 screenPoint);
/// Removes the mini-map item of the object, at once.
void RemoveMapItem(eng::GameObject& owner);
/// Makes the mini-map follow the object.
void PointMiniMap(eng::GameObject* miniMap, eng::GameObject* target);

}  // namespace game::missions
