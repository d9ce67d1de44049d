#include "game/missions/RouteWatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/missions/KVR_GameController.h"
#include "kits/vehicles/Autopilot.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace game {

std::optional<eng::Automation::WatchedState> MeasureAgainstRoute(const eng::GameObject& route) {
  kits::DrivableVehicle* v = kits::Autopilot::PlayerVehicle();
  if (!v) return std::nullopt;
  std::vector<eng::Vec3> points;
  for (const eng::Transform* child : route.transform().children()) points.push_back(child->position());
  if (points.size() < 2) return std::nullopt;
  const eng::Transform& t = v->DriveTransform();
  const eng::Vec3 p = t.position();
  // The nearest stretch in the ground plane (the later one where two are as near: past a
  // corner's bisector the next stretch counts).
  float best = std::numeric_limits<float>::max(), along = 0, across = 0, walked = 0;
  std::vector<float> at(points.size(), 0);  // each point's distance along the way
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    eng::Vec3 a = points[i], d = points[i + 1] - a;
    d.y = 0;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    at[i + 1] = walked + length;
    if (length < 1e-3f) continue;
    d = d * (1 / length);
    // Before the way's start the distance along it counts below 0 (the start is aimed at).
    const float s = std::clamp((p.x - a.x) * d.x + (p.z - a.z) * d.z, i == 0 ? -1e6f : 0.0f, length);
    const float ex = p.x - (a.x + d.x * s), ez = p.z - (a.z + d.z * s);
    const float distance = std::sqrt(ex * ex + ez * ez);
    if (distance <= best + 1e-3f) {
      best = distance;
      along = walked + s;
      across = (p.x - a.x) * d.z - (p.z - a.z) * d.x;  // right of the way is positive
    }
    walked += length;
  }
  // The point looked at: the next bend out of reach, or the way's end.
  size_t next = points.size() - 1;
  for (size_t i = 0; i < points.size(); ++i)
    if (at[i] >= along + kSightMetres) {
      next = i;
      break;
    }
  eng::Vec3 aim = points[next] - p;
  aim.y = 0;
  const float reach = std::sqrt(aim.x * aim.x + aim.z * aim.z);
  const eng::Vec3 dir = reach > 1e-3f ? aim * (1 / reach) : eng::Vec3{0, 0, 1};
  // The vehicle's heading turned into the frame of that direction.
  const eng::Vec3 f = t.forward();
  const eng::Vec3 relative{f.x * dir.z - f.z * dir.x, 0, f.x * dir.x + f.z * dir.z};
  return eng::Automation::WatchedState{{across, p.y, along}, relative, v->ForwardSpeed()};
}

void RegisterRouteWatch() {
  eng::Automation::AddScriptSubject("route", []() -> std::optional<eng::Automation::WatchedState> {
    KVR_GameController* c = KVR_GameController::instance.Get();
    Level_Data* level = c ? c->CurrentLevelData() : nullptr;
    eng::GameObject* object = level ? level->LevelObject.Get() : nullptr;
    eng::Transform* route = object ? object->transform().Find("Route") : nullptr;
    if (!route) return std::nullopt;
    return MeasureAgainstRoute(route->gameObject());
  });
}

}  // namespace game
