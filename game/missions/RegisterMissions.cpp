#include "game/missions/RegisterMissions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/media/LineRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/missions/DrawMapPath.h"
#include "game/missions/DrivingMissionTypes.h"
#include "game/missions/Pedestrian.h"
#include "game/missions/PedestrianSpawner.h"
#include "game/missions/PedestrianSystemManager.h"
#include "game/missions/Waypoint.h"
#include "game/missions/Waypoints.h"

namespace game {

void RegisterMissionsTypes() {
  RegisterDrivingMissionTypes();
  eng::RegisterComponent<DrawMapPath>("DrawMapPath");
  eng::RegisterEnum<MovementType>({{"WALK", 0}, {"RUN", 1}});
  eng::RegisterEnum<SpawnType>({{"SPAWNER", 0}, {"AUTO", 1}});

  eng::RegisterComponent<Waypoints>("Waypoints");
  eng::RegisterComponent<Pedestrian>("Pedestrian");
  eng::RegisterComponent<Waypoint>("Waypoint");
  eng::RegisterComponent<PedestrianSpawner>("PedestrianSpawner");
  eng::RegisterComponent<PedestrianSystemManager>("PedestrianSystemManager");
}

}  // namespace game
