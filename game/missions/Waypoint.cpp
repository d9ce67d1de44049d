/*
 * Spawns pedestrians at this node, with the manager supplying the template and holding the running
 * count. The count is raised only after a copy is made, so a failed attempt uses up no place.
 */
#include "game/missions/Waypoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/missions/Pedestrian.h"
#include "game/missions/PedestrianSystemManager.h"

namespace game {

eng::Transform* Waypoint::GetNextWaypoint() const {
  Waypoint* next = nextWaypoint.Get();
  return next ? &next->transform() : nullptr;
}

void Waypoint::Instatiate_Pedestrian() {
  PedestrianSystemManager* m = manager.Get();
  if (!m) return;
  // With a limit of 10, a call at count 9 still spawns and brings it to 10; the next one only
  // logs.
  if (m->curPedestiansSpawned >= m->maxSpawnLimit) {
    eng::Debug::Log("FULL");
    return;
  }
  eng::GameObject* tmpl = m->Get_Pedestrian();
  if (!tmpl) return;
  eng::GameObject* copy = eng::GameObject::Instantiate(tmpl, transform().position(), transform().rotation());
  if (!copy) return;
  if (Pedestrian* p = copy->GetComponent<Pedestrian>()) p->target = GetNextWaypoint();
  m->curPedestiansSpawned += 1;
}

void Waypoint::Reflect(eng::TypeBuilder<Waypoint>& t) {
  t.Field("manager", &Waypoint::manager)
      .Field("nextWaypoint", &Waypoint::nextWaypoint)
      .Method("Instatiate_Pedestrian", &Waypoint::Instatiate_Pedestrian);
}

}  // namespace game
