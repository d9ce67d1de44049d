// What a player sees of the way ahead, for play-through scripts: `wait until route ...` measures
// the player's vehicle against the route of the level being played (its `Route` object, whose
// children are the points down the middle of the trail, road or lane in order). x is the
// distance to the right of the way's middle (negative: left of it), z the distance along the
// way from its start, y the height; heading is the vehicle's heading against the direction to
// the next bend it can see coming (the first route point at least kSightMetres further along:
// 0 points at it, positive is turned right of it), speed its forward speed. A person on a
// trail does the same: looks down the way to where it turns and points the vehicle there.
#pragma once

#include <optional>

#include "engine/core/Automation.h"

namespace eng {
class GameObject;
}

namespace game {

/// A bend nearer than this along the way is being taken: the one after it is aimed at.
inline constexpr float kSightMetres = 6;

/// The player's vehicle measured against `route` (points in order); nothing without a vehicle
/// or with fewer than two points.
std::optional<eng::Automation::WatchedState> MeasureAgainstRoute(const eng::GameObject& route);

/// Names the subject "route" for scripts.
void RegisterRouteWatch();

}  // namespace game
