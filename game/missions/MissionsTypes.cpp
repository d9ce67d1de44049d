/*
 * Registers the mission types with the engine, spelling out the names of fields and methods in
 * chained calls. The navigation and driving mission registrations run first, then the route line,
 * the two pedestrian enums, the path walker and the pedestrian components. A static flag makes
 * repeat calls harmless. Pedestrian, PedestrianSpawner and PedestrianSystemManager list the same
 * names in their own Reflect, so a change to one list belongs in the other as well.
 */
#include "game/missions/MissionsTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/media/LineRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/missions/DrawMapPath.h"
#include "game/missions/DrivingMissionTypes.h"
#include "game/missions/Pedestrian.h"
#include "game/missions/PedestrianSpawner.h"
#include "game/missions/PedestrianSystemManager.h"
#include "game/missions/Waypoint.h"
#include "game/missions/Waypoints.h"

namespace game {

void RegisterMissionsTypes() {
  static bool done = false;
  if (done) return;
  // The flag is set before the work starts, so a call arriving during the registration returns at
  // once.
  done = true;
  eng::RegisterNav();
  RegisterDrivingMissionTypes();
  eng::RegisterComponent<DrawMapPath>("DrawMapPath")
      .Field("Target", &DrawMapPath::Target)
      .Field("line", &DrawMapPath::line)
      .Field("agent", &DrawMapPath::agent)
      .Field("waitTime", &DrawMapPath::waitTime)
      .Field("counter", &DrawMapPath::counter)
      .Field("RoadArea", &DrawMapPath::RoadArea)
      .Field("aa", &DrawMapPath::aa)
      .Field("totalPositions", &DrawMapPath::totalPositions)
      .Method("SetDestinationAtFirst", &DrawMapPath::SetDestinationAtFirst)
      .Method("ResetTarget", &DrawMapPath::ResetTarget);
  // The numbers repeat the enumerator values in Pedestrian.h and PedestrianSystemManager.h; a new
  // enumerator needs its pair here to have a name.
  eng::RegisterEnum<MovementType>({{"WALK", 0}, {"RUN", 1}});
  eng::RegisterEnum<SpawnType>({{"SPAWNER", 0}, {"AUTO", 1}});

  eng::RegisterComponent<Waypoints>("Waypoints")
      .Field("waypoints", &Waypoints::waypoints)
      .Field("player", &Waypoints::player)
      .Field("current", &Waypoints::current)
      .Field("speed", &Waypoints::speed)
      .Field("WPradius", &Waypoints::WPradius)
      .Field("fwdRayPoint", &Waypoints::fwdRayPoint)
      .Field("rayDistance", &Waypoints::rayDistance)
      .Field("stopMove", &Waypoints::stopMove);
  // isDestroyed is registered too: a pedestrian that starts with it set ignores both of its
  // destroy methods.
  eng::RegisterComponent<Pedestrian>("Pedestrian")
      .Field("movementType", &Pedestrian::movementType)
      .Field("target", &Pedestrian::target)
      .Field("walkSpeed", &Pedestrian::walkSpeed)
      .Field("runSpeed", &Pedestrian::runSpeed)
      .Field("rotationSpeed", &Pedestrian::rotationSpeed)
      .Field("isDestroyed", &Pedestrian::isDestroyed)
      .Field("RagDoll", &Pedestrian::RagDoll)
      .Method("DestroyPedestrianByCar", &Pedestrian::DestroyPedestrianByCar);
  eng::RegisterComponent<Waypoint>("Waypoint")
      .Field("manager", &Waypoint::manager)
      .Field("nextWaypoint", &Waypoint::nextWaypoint)
      .Method("Instatiate_Pedestrian", &Waypoint::Instatiate_Pedestrian);
  // The method name must match the string that OnTriggerExit hands to Invoke for the delayed
  // replacement.
  eng::RegisterComponent<PedestrianSpawner>("PedestrianSpawner")
      .Field("instantiatePediOnEnter", &PedestrianSpawner::instantiatePediOnEnter)
      .Field("destroyPediOnExit", &PedestrianSpawner::destroyPediOnExit)
      .Field("afterKillSpawnPedi", &PedestrianSpawner::afterKillSpawnPedi)
      .Field("pediSystemManager", &PedestrianSpawner::pediSystemManager)
      .Field("inTriggerWaypoints", &PedestrianSpawner::inTriggerWaypoints)
      .Method("InstantiatePediOnRandomInTriggerWaypoint", &PedestrianSpawner::InstantiatePediOnRandomInTriggerWaypoint);
  // A value given for time does not last, since Start overwrites it with timeDelay.
  // curPedestiansSpawned is not reset there, so a value above zero uses up part of maxSpawnLimit
  // from the beginning.
  eng::RegisterComponent<PedestrianSystemManager>("PedestrianSystemManager")
      .Field("spawnType", &PedestrianSystemManager::spawnType)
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
