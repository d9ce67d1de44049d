/*
 * Spawns pedestrians on a timer and edits the ring of waypoints they follow. In AUTO mode Update
 * counts time down and asks a randomly picked waypoint to spawn; Get_Pedestrian supplies a random
 * template. waypointObjects holds the ring in order, and the two editing methods keep its last
 * waypoint linked back to the first.
 */
#include "game/missions/PedestrianSystemManager.h"

#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/missions/Waypoint.h"

namespace game {

// The upper bound of Range is exclusive: a count of 5 gives 0 to 3, and a count of 2 gives 0 each
// time. Counts of 1 or less skip the draw and return 0, so callers check for an empty list
// themselves.
int PedestrianSystemManager::SpawnPick(int count) { return count <= 1 ? 0 : eng::Random::Range(0, count - 1); }

void PedestrianSystemManager::Start() { time = timeDelay; }

void PedestrianSystemManager::Update() {
  if (spawnType != SpawnType::AUTO) return;
  time -= eng::Time::deltaTime();
  if (time > 0) return;
  // The timer restarts in full before the checks below, so a round with no usable waypoint still
  // waits timeDelay again.
  time = timeDelay;
  if (waypointObjects.empty()) return;
  eng::GameObject* go = waypointObjects[SpawnPick(static_cast<int>(waypointObjects.size()))].Get();
  if (Waypoint* w = go ? go->GetComponent<Waypoint>() : nullptr) w->Instatiate_Pedestrian();
}

eng::GameObject* PedestrianSystemManager::Get_Pedestrian() const {
  if (pedestrians.empty()) return nullptr;
  // Passing the full size lets the last template be drawn, unlike SpawnPick.
  return pedestrians[eng::Random::Range(0, static_cast<int>(pedestrians.size()))].Get();
}

// Rebuilds the list from the direct children in their order, which becomes the ring order; the
// nextWaypoint links are not touched.
void PedestrianSystemManager::GetWaypoints() {
  waypointObjects.clear();
  for (eng::Transform* child : transform().children()) waypointObjects.push_back(&child->gameObject());
}

void PedestrianSystemManager::AddWaypoint() {
  // The new waypoint is placed relative to the last one, so an empty list gives nothing to extend.
  if (waypointObjects.empty() || !waypointObjects.back() || !waypoint) return;
  eng::GameObject* last = waypointObjects.back().Get();
  eng::Vec3 at = last->transform().position() + eng::Vec3{0, 0, 5};
  // The copy becomes a child of the manager, so a later GetWaypoints picks it up as well.
  eng::GameObject* copy = eng::GameObject::Instantiate(waypoint.Get(), at, last->transform().rotation(), &transform());
  if (!copy) return;
  // The size is read before the copy is added: with three entries the new one is named "4".
  copy->SetName(std::to_string(waypointObjects.size() + 1));
  Waypoint* w = copy->GetComponent<Waypoint>();
  // The old last waypoint now leads to the copy and the copy to the first: A, B, A becomes A, B,
  // C, A.
  if (Waypoint* lw = last->GetComponent<Waypoint>()) lw->nextWaypoint = w;
  if (w) {
    eng::GameObject* first = waypointObjects.front().Get();
    w->nextWaypoint = first ? first->GetComponent<Waypoint>() : nullptr;
    w->manager = this;
  }
  waypointObjects.push_back(copy);
}

void PedestrianSystemManager::RemoveLastWaypoint() {
  if (waypointObjects.size() == 2) {
    eng::Debug::LogError("Not allowed to destroy first two waypoints.");
    return;
  }
  if (waypointObjects.empty()) return;
  if (eng::GameObject* last = waypointObjects.back().Get()) eng::GameObject::DestroyImmediate(last);
  // The entry goes even if its object was already gone.
  waypointObjects.pop_back();
  if (waypointObjects.empty()) return;
  eng::GameObject* newLast = waypointObjects.back().Get();
  eng::GameObject* first = waypointObjects.front().Get();
  // Closes the ring again: after C is removed from A, B, C, A, waypoint B leads back to A.
  if (Waypoint* w = newLast ? newLast->GetComponent<Waypoint>() : nullptr)
    w->nextWaypoint = first ? first->GetComponent<Waypoint>() : nullptr;
}

void PedestrianSystemManager::Reflect(eng::TypeBuilder<PedestrianSystemManager>& t) {
  t.Field("spawnType", &PedestrianSystemManager::spawnType)
      .Field("timeDelay", &PedestrianSystemManager::timeDelay)
      .Field("time", &PedestrianSystemManager::time)
      .Field("waypoint", &PedestrianSystemManager::waypoint)
      .Field("pedestrians", &PedestrianSystemManager::pedestrians)
      .Field("maxSpawnLimit", &PedestrianSystemManager::maxSpawnLimit)
      .Field("curPedestiansSpawned", &PedestrianSystemManager::curPedestiansSpawned)
      .Field("waypointObjects", &PedestrianSystemManager::waypointObjects)
      .Method("GetWaypoints", &PedestrianSystemManager::GetWaypoints)
      .Method("AddWaypoint", &PedestrianSystemManager::AddWaypoint)
      .Method("RemoveLastWaypoint", &PedestrianSystemManager::RemoveLastWaypoint);
}

}  // namespace game
