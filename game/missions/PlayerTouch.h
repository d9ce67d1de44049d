// Whether a touching collider belongs to the player's vehicle: its own object is tagged
// "Player", or the body it is attached to is (a vehicle's wheel or hull colliders).
#pragma once

namespace eng {
class Collider;
class Collision;
}  // namespace eng

namespace game::missions {

bool IsTagged(eng::Collider& other, const char* tag);
bool IsTagged(const eng::Collision& collision, const char* tag);

}  // namespace game::missions
