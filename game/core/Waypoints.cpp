/*
 * Walks an object between randomly chosen waypoints. Each update probes ahead first, then tests
 * for arrival, and moves last, so a new choice takes effect in the same frame. An empty list does
 * nothing, and an unset target skips the rest of that update.
 */
#include "game/core/Waypoints.h"

#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace game {

// Only picks 0 and 1 turn the object, by copying the other one's local rotation; higher picks keep
// the present rotation. The same waypoint may be picked again.
void Waypoints::PickWaypoint() {
  int n = static_cast<int>(waypoints.size());
  current = eng::Random::Range(0, n);
  // Turning: towards the far end of the first leg.
  if (current == 1 && n > 0 && waypoints[0]) transform().SetLocalRotation(waypoints[0]->transform().localRotation());
  else if (current == 0 && n > 1 && waypoints[1]) transform().SetLocalRotation(waypoints[1]->transform().localRotation());
  if (current >= n) current = 0;
}

void Waypoints::Update() {
  if (waypoints.empty()) return;
  if (eng::Transform* probe = fwdRayPoint.Get()) {
    if (eng::Physics::Raycast(probe->position(), probe->forward(), rayDistance)) PickWaypoint();
  }
  // The index can also be set through the reflected field, so it is brought back into range before
  // use.
  if (current >= static_cast<int>(waypoints.size())) current = 0;
  eng::GameObject* target = waypoints[current].Get();
  if (!target) return;
  if (eng::Vec3::Distance(transform().position(), target->transform().position()) < WPradius) {
    PickWaypoint();
    target = waypoints[current].Get();
    if (!target) return;
  }
  // At speed 2 and a frame of 0.02 s the step is at most 0.04 units, and it stops at the target
  // rather than passing it.
  if (!stopMove)
    transform().SetPosition(eng::Vec3::MoveTowards(transform().position(), target->transform().position(),
                                                   speed * eng::Time::deltaTime()));
}

void Waypoints::Reflect(eng::TypeBuilder<Waypoints>& t) {
  t.Field("waypoints", &Waypoints::waypoints)
      .Field("player", &Waypoints::player)
      .Field("current", &Waypoints::current)
      .Field("speed", &Waypoints::speed)
      .Field("WPradius", &Waypoints::WPradius)
      .Field("fwdRayPoint", &Waypoints::fwdRayPoint)
      .Field("rayDistance", &Waypoints::rayDistance)
      .Field("stopMove", &Waypoints::stopMove);
}

}  // namespace game
