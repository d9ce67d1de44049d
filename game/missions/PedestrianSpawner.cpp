/*
 * Keeps a list of the waypoints inside a trigger volume and drives spawning from it. A waypoint
 * entering is listed and may spawn a pedestrian; one leaving is taken off the list. A pedestrian
 * leaving is destroyed through its own method, which also lowers the manager's count, and a
 * delayed call then spawns a replacement at a listed waypoint.
 */
#include "game/missions/PedestrianSpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/missions/Pedestrian.h"
#include "game/missions/PedestrianSystemManager.h"
#include "game/missions/Waypoint.h"

namespace game {

void PedestrianSpawner::OnTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().CompareTag("Waypoint")) return;
  Waypoint* w = other.gameObject().GetComponent<Waypoint>();
  if (!w) return;
  if (instantiatePediOnEnter) w->Instatiate_Pedestrian();
  // The waypoint is listed even when instantiatePediOnEnter is off, so that it can still serve
  // replacements.
  inTriggerWaypoints.push_back(w);
}

void PedestrianSpawner::OnTriggerExit(eng::Collider& other) {
  eng::GameObject& go = other.gameObject();
  if (go.CompareTag("Waypoint")) {
    Waypoint* w = go.GetComponent<Waypoint>();
    auto it = std::find_if(inTriggerWaypoints.begin(), inTriggerWaypoints.end(),
                           [&](const eng::Ref<Waypoint>& r) { return r.Get() == w; });
    // One entry goes for each exit, matching the one added on entry.
    if (it != inTriggerWaypoints.end()) inTriggerWaypoints.erase(it);
  } else if (go.CompareTag("Pedestrian") && destroyPediOnExit) {
    if (Pedestrian* p = go.GetComponent<Pedestrian>()) p->DestroyPedestrian(pediSystemManager.Get());
    // Invoke finds the method by this string, so it must equal the name given in Reflect. The
    // waypoint is chosen when the call runs, from those inside at that moment.
    if (afterKillSpawnPedi) Invoke("InstantiatePediOnRandomInTriggerWaypoint", 1.0f);
  }
}

void PedestrianSpawner::InstantiatePediOnRandomInTriggerWaypoint() {
  // Waypoints destroyed meanwhile drop out of the list.
  std::erase_if(inTriggerWaypoints, [](const eng::Ref<Waypoint>& r) { return !r; });
  if (inTriggerWaypoints.empty()) return;
  // With four waypoints listed the index is 0, 1 or 2.
  int i = PedestrianSystemManager::SpawnPick(static_cast<int>(inTriggerWaypoints.size()));
  inTriggerWaypoints[i]->Instatiate_Pedestrian();
}

void PedestrianSpawner::Reflect(eng::TypeBuilder<PedestrianSpawner>& t) {
  t.Field("instantiatePediOnEnter", &PedestrianSpawner::instantiatePediOnEnter)
      .Field("destroyPediOnExit", &PedestrianSpawner::destroyPediOnExit)
      .Field("afterKillSpawnPedi", &PedestrianSpawner::afterKillSpawnPedi)
      .Field("pediSystemManager", &PedestrianSpawner::pediSystemManager)
      .Field("inTriggerWaypoints", &PedestrianSpawner::inTriggerWaypoints)
      .Method("InstantiatePediOnRandomInTriggerWaypoint", &PedestrianSpawner::InstantiatePediOnRandomInTriggerWaypoint);
}

}  // namespace game
